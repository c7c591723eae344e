import { describe, expect, it } from 'vitest';
import { commandError, installBridge } from '@/test/fake-bridge';
import { listAllLibraries, listAllTrashLibraries } from './commands';

const rows = (page: number, count: number) => Array.from({ length: count }, (_, index) => ({ id: `${page}-${index}` }));

describe('listAllLibraries', () => {
  it('reads 120 libraries in two requests of 100 rows, unsorted', async () => {
    const bridge = installBridge({
      list_libraries: (args) => ({
        libraries: rows(args.page as number, args.page === 1 ? 100 : 20),
        hasNextPage: args.page === 1,
        currentPage: args.page,
        perPage: 100,
      }),
    });
    const all = await listAllLibraries();
    expect(bridge.named('list_libraries').map((call) => call.args)).toEqual([
      { page: 1, perPage: 100, orderBy: null },
      { page: 2, perPage: 100, orderBy: null },
    ]);
    expect(all.libraries).toHaveLength(120);
    expect(all.truncated).toBe(false);
  });

  it('stops at page 50 when it still reports a next page', async () => {
    const bridge = installBridge({
      list_libraries: (args) => ({
        libraries: rows(args.page as number, 100),
        hasNextPage: true,
        currentPage: 1,
        perPage: 100,
      }),
    });
    const all = await listAllLibraries();
    expect(bridge.named('list_libraries')).toHaveLength(50);
    expect(bridge.named('list_libraries').at(-1)!.args.page).toBe(50);
    expect(all.libraries).toHaveLength(5000);
    expect(all.truncated).toBe(true);
  });

  it('a failing page rejects the whole walk', async () => {
    installBridge({
      list_libraries: (args) => {
        if (args.page === 2) throw commandError('network', 'down');
        return { libraries: rows(1, 100), hasNextPage: true, currentPage: 1, perPage: 100 };
      },
    });
    await expect(listAllLibraries()).rejects.toMatchObject({ code: 'network' });
  });

  it('walks the trash the same way', async () => {
    const bridge = installBridge({
      list_trash_libraries: (args) => ({
        libraries: rows(1, 3),
        hasNextPage: false,
        currentPage: args.page,
        perPage: 100,
      }),
    });
    expect(await listAllTrashLibraries()).toEqual({ libraries: rows(1, 3), truncated: false });
    expect(bridge.named('list_trash_libraries')[0]!.args).toEqual({ page: 1, perPage: 100 });
  });
});
