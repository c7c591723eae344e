import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { i18n } from '@/i18n';
import { commandError, deferred, installBridge } from '@/test/fake-bridge';
import { scrollPage } from '@/test/virtual-layout';
import { LibrariesPage } from './LibrariesPage';
import { useLibrariesStore } from './store';
import type { LibraryDto, TrashLibraryDto } from './types';

// Whole pages in jsdom run slowly while every suite shares the machine.

const library = (id: string, change: Partial<LibraryDto> = {}): LibraryDto => ({
  id,
  owner: `${id}@x.test`,
  name: `Lib ${id}`,
  ownerName: '',
  ownerContactEmail: '',
  groupName: null,
  size: 2500,
  fileCount: 2,
  encrypted: false,
  status: 'normal',
  lastModified: null,
  ...change,
});
const trashed = (id: string, change: Partial<TrashLibraryDto> = {}): TrashLibraryDto => ({
  id,
  name: `Old ${id}`,
  owner: 'o@x.test',
  ownerName: '',
  groupName: null,
  deleteTime: null,
  ...change,
});
const toasts = () => useFeedbackStore.getState().toasts.map((toast) => toast.message);

beforeEach(async () => {
  await i18n.changeLanguage('en');
  useLibrariesStore.getState().reset();
  useFeedbackStore.getState().reset();
});

describe('LibrariesPage', () => {
  it('shows the stored page with its rows, sorts from page 1, and pages', async () => {
    const bridge = installBridge({
      list_libraries: (args) => ({
        libraries: [
          library('a', { groupName: 'Sales', ownerName: 'Sales', owner: '3@seafile_group', encrypted: true }),
          library('b', { status: 'read-only', ownerContactEmail: 'b@mail.test' }),
        ],
        hasNextPage: true,
        currentPage: args.page,
        perPage: 25,
      }),
    });
    act(() => useLibrariesStore.setState({ page: 4 }));
    render(<LibrariesPage />);
    expect(await screen.findByText('Lib a')).toBeInTheDocument();
    expect(screen.getByText('Page 4')).toBeInTheDocument();
    expect(screen.getByText('Sales')).toBeInTheDocument();
    expect(screen.getByText('group')).toBeInTheDocument();
    expect(screen.getByText('b@mail.test')).toBeInTheDocument();
    expect(screen.getByText('Encrypted')).toBeInTheDocument();
    expect(screen.getByText('Read-only')).toBeInTheDocument();
    expect(screen.getAllByText('— not known')).toHaveLength(2);
    fireEvent.change(screen.getByLabelText('Sort by'), { target: { value: 'size' } });
    await screen.findByText('Page 1');
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    await screen.findByText('Page 2');
    expect(bridge.named('list_libraries').map((call) => call.args)).toEqual([
      { page: 4, perPage: 25, orderBy: null },
      { page: 1, perPage: 25, orderBy: 'size' },
      { page: 2, perPage: 25, orderBy: 'size' },
    ]);
  });

  it('searches by owner without a pager, shows the count, and a blank search goes back to page 1', async () => {
    const bridge = installBridge({
      list_libraries: (args) => ({
        libraries: [library('a')],
        hasNextPage: false,
        currentPage: args.page,
        perPage: 25,
      }),
      search_libraries_by_owner: () => [library('s1'), library('s2')],
      search_libraries_by_name: () => [],
    });
    render(<LibrariesPage />);
    await screen.findByText('Lib a');
    fireEvent.change(screen.getByLabelText('Search'), { target: { value: 'owner' } });
    const box = screen.getByRole('searchbox', { name: "The owner's full email address" });
    fireEvent.change(box, { target: { value: '  s@x.test ' } });
    fireEvent.keyDown(box, { key: 'Enter' });
    expect(await screen.findByText('2 matches')).toBeInTheDocument();
    expect(bridge.named('search_libraries_by_owner')[0]!.args).toEqual({ owner: 's@x.test' });
    expect(screen.getByText('Search runs over the whole server and shows every match at once.')).toBeInTheDocument();
    expect(screen.getByText('Sorting applies to the list, not to search results.')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Next' })).not.toBeInTheDocument();
    fireEvent.change(screen.getByLabelText('Search'), { target: { value: 'name' } });
    fireEvent.change(screen.getByRole('searchbox', { name: 'Part of the library name' }), { target: { value: 'zz' } });
    fireEvent.click(screen.getByRole('button', { name: 'Search' }));
    expect(await screen.findByText('No library matches “zz”.')).toBeInTheDocument();
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: '   ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Search' }));
    expect(await screen.findByText('Page 1')).toBeInTheDocument();
    expect(bridge.named('list_libraries')).toHaveLength(2);
  });

  it('shows a search of thousands of matches with only the rows in view drawn, after its loading rows', async () => {
    const matches = Array.from({ length: 5000 }, (_, index) => library(`m${index}`));
    const reply = deferred<LibraryDto[]>();
    installBridge({
      list_libraries: () => ({ libraries: [library('a')], hasNextPage: false, currentPage: 1, perPage: 25 }),
      search_libraries_by_name: () => reply.promise,
    });
    render(<LibrariesPage />);
    await screen.findByText('Lib a');
    fireEvent.change(screen.getByRole('searchbox', { name: 'Part of the library name' }), { target: { value: 'm' } });
    fireEvent.click(screen.getByRole('button', { name: 'Search' }));
    expect(await screen.findByRole('status', { name: 'Loading…' })).toBeInTheDocument();
    expect(screen.queryByText('Lib a')).toBeNull();
    reply.resolve(matches);

    expect(await screen.findByText('5,000 matches')).toBeInTheDocument();
    expect(screen.getByRole('table')).toHaveAttribute('aria-rowcount', '5001');
    expect(screen.getAllByRole('row').length).toBeLessThan(40);
    expect(screen.getByText('Lib m0').closest('tr')).toHaveAttribute('aria-rowindex', '2');
    act(() => scrollPage(5000 * 61));
    // The matches stand in the server's order: the last one is the last row.
    expect(screen.getByText('Lib m4999').closest('tr')).toHaveAttribute('aria-rowindex', '5001');
    expect(screen.queryByText('Lib m0')).toBeNull();
  });

  it('opens a library, shows the changed record, and returns to the list after a deletion', async () => {
    const bridge = installBridge({
      list_libraries: (args) => ({
        libraries: [library('a')],
        hasNextPage: false,
        currentPage: args.page,
        perPage: 25,
      }),
      rename_library: () => library('a', { name: 'Renamed' }),
      delete_library: () => null,
    });
    render(<LibrariesPage />);
    fireEvent.click(await screen.findByRole('button', { name: 'Details', description: 'Lib a' }));
    fireEvent.click(screen.getByRole('button', { name: 'Rename' }));
    fireEvent.change(screen.getByLabelText('New name'), { target: { value: 'Renamed' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await screen.findByRole('heading', { name: 'Renamed' })).toBeInTheDocument();
    expect(bridge.named('list_libraries')).toHaveLength(2);
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    fireEvent.click(screen.getByRole('button', { name: 'Move to trash' }));
    expect(await screen.findByRole('heading', { name: 'Libraries' })).toBeInTheDocument();
    expect(toasts()).toEqual(['Renamed to Renamed.', 'Renamed moved to the trash.']);
    await waitFor(() => expect(bridge.named('list_libraries')).toHaveLength(3));
  });

  it('after a deletion from the detail, gives the focus to the same button of the row now in its place', async () => {
    let libraries = [library('a'), library('b'), library('c')];
    installBridge({
      list_libraries: (args) => ({ libraries, hasNextPage: false, currentPage: args.page, perPage: 25 }),
      delete_library: ({ repoId }) => {
        libraries = libraries.filter((each) => each.id !== repoId);
        return null;
      },
    });
    render(<LibrariesPage />);
    const open = await screen.findByRole('button', { name: 'Details', description: 'Lib b' });
    open.focus();
    fireEvent.click(open);
    const remove = await screen.findByRole('button', { name: 'Delete' });
    remove.focus();
    fireEvent.click(remove);
    fireEvent.click(screen.getByRole('button', { name: 'Move to trash' }));
    await waitFor(() =>
      expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Details', description: 'Lib c' })),
    );
  });

  it('shows the trash scope: hints, rows, restore with its failure, and the empty state', async () => {
    let rows = [trashed('t1', { owner: '3@seafile_group', ownerName: '3', groupName: 'Sales' }), trashed('t2')];
    const bridge = installBridge({
      list_libraries: (args) => ({ libraries: [], hasNextPage: false, currentPage: args.page, perPage: 25 }),
      list_trash_libraries: (args) => ({ libraries: rows, hasNextPage: false, currentPage: args.page, perPage: 25 }),
      restore_library: (args) => {
        if (args.repoId === 't2') throw commandError('libraryNotInTrash');
        rows = rows.filter((row) => row.id !== args.repoId);
        return null;
      },
    });
    render(<LibrariesPage />);
    fireEvent.click(screen.getByRole('button', { name: 'Deleted libraries' }));
    expect(await screen.findByText('Old t1')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Deleted libraries' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByText(/lists only libraries that were deleted as a whole/)).toBeInTheDocument();
    expect(screen.queryByRole('searchbox')).not.toBeInTheDocument();
    // The group's name, not the number the trash sends as owner name.
    expect(screen.getByText('Sales')).toBeInTheDocument();
    expect(screen.getByText('o@x.test')).toBeInTheDocument();
    const second = screen.getByText('Old t2').closest('tr')!;
    fireEvent.click(within(second).getByRole('button', { name: 'Restore', description: 'Old t2' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('no longer in the trash');
    expect(screen.getByText('Old t2')).toBeInTheDocument();
    const first = screen.getByText('Old t1').closest('tr')!;
    fireEvent.click(within(first).getByRole('button', { name: 'Restore', description: 'Old t1' }));
    expect(within(first).getByRole('button', { name: 'Restore', description: 'Old t1' })).toBeDisabled();
    await waitFor(() => expect(screen.queryByText('Old t1')).not.toBeInTheDocument());
    expect(toasts()).toEqual(['Old t1 restored from the trash.']);
    fireEvent.click(screen.getByRole('button', { name: 'Deleted libraries' }));
    await waitFor(() => expect(screen.queryByRole('alert')).not.toBeInTheDocument());
    rows = [];
    fireEvent.click(screen.getByRole('button', { name: 'Deleted libraries' }));
    expect(await screen.findByText('No deleted libraries.')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Empty the trash' })).not.toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Previous' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Next' })).toBeDisabled();
    expect(bridge.named('list_trash_libraries').length).toBeGreaterThan(2);
  });

  it('purges by name and empties by count, each from its own panel, and cancels without reading again', async () => {
    let rows = [trashed('t1', { name: 'Docs' }), trashed('t2')];
    const bridge = installBridge({
      list_libraries: () => ({ libraries: [], hasNextPage: false, currentPage: 1, perPage: 25 }),
      list_trash_libraries: (args) => ({ libraries: rows, hasNextPage: false, currentPage: args.page, perPage: 25 }),
      purge_library: (args) => {
        rows = rows.filter((row) => row.id !== args.repoId);
        return null;
      },
      empty_library_trash: () => {
        rows = [];
        return null;
      },
    });
    act(() => useLibrariesStore.setState({ scope: 'trash' }));
    render(<LibrariesPage />);
    const row = (await screen.findByText('Docs')).closest('tr')!;
    fireEvent.click(within(row).getByRole('button', { name: 'Delete permanently', description: 'Docs' }));
    expect(screen.getByRole('heading', { name: 'Permanently delete from the trash' })).toBeInTheDocument();
    const reads = bridge.named('list_trash_libraries').length;
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    await screen.findByText('Docs');
    expect(bridge.named('list_trash_libraries')).toHaveLength(reads);
    fireEvent.click(
      within(screen.getByText('Docs').closest('tr')!).getByRole('button', {
        name: 'Delete permanently',
        description: 'Docs',
      }),
    );
    fireEvent.change(screen.getByRole('textbox'), { target: { value: ' Docs ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Delete permanently' }));
    await waitFor(() => expect(screen.queryByText('Docs')).not.toBeInTheDocument());
    await screen.findByText('Old t2');
    fireEvent.click(screen.getByRole('button', { name: 'Empty the trash' }));
    expect(await screen.findByText('The trash currently holds 1 item.')).toBeInTheDocument();
    fireEvent.change(screen.getByRole('textbox'), { target: { value: '1' } });
    fireEvent.click(screen.getByRole('button', { name: 'Empty the trash' }));
    expect(await screen.findByText('No deleted libraries.')).toBeInTheDocument();
    expect(toasts()).toEqual(['Docs permanently deleted.', 'Trash emptied.']);
  });

  it('a failed page read keeps the page number: Next is disabled and Previous reads the page before', async () => {
    const bridge = installBridge({
      list_libraries: (args) => {
        if (args.page === 3) throw commandError('network', 'down');
        return { libraries: [library('a')], hasNextPage: true, currentPage: args.page, perPage: 25 };
      },
    });
    act(() => useLibrariesStore.setState({ page: 3 }));
    render(<LibrariesPage />);
    expect(await screen.findByRole('alert')).toHaveTextContent('down');
    expect(screen.getByText('Page 3')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Next' })).toBeDisabled();
    fireEvent.click(screen.getByRole('button', { name: 'Previous' }));
    await screen.findByText('Page 2');
    expect(bridge.named('list_libraries').map((call) => call.args.page)).toEqual([3, 2]);
  });
});

describe('LibrariesPage after a page change', () => {
  let scrolled: { mock: { calls: unknown[][] } };
  // The table's own writes to the page's scroll (keeping its rows in place as they are measured) name a behaviour.
  const cardScrolls = () =>
    scrolled.mock.calls.map(([options]) => options).filter((options) => !Object.hasOwn(Object(options), 'behavior'));
  beforeEach(() => {
    scrolled = vi.spyOn(window, 'scrollTo');
  });
  afterEach(() => {
    vi.restoreAllMocks();
    document.documentElement.style.removeProperty('scroll-padding-top');
  });

  // The window lays nothing out here: every element around the table reads as standing at `cardTop`.
  it.each([
    ['above the window', -400, '0px', true],
    ['under the shell header', 30, '64px', true],
    ['in view below the header', 120, '64px', false],
  ])('scrolls the list card to its top when the card sits %s', async (_, cardTop, headerRoom, scrolls) => {
    installBridge({
      list_libraries: (args) => ({
        libraries: [library(`p${String(args.page)}`)],
        hasNextPage: true,
        currentPage: args.page,
        perPage: 25,
      }),
    });
    document.documentElement.style.setProperty('scroll-padding-top', headerRoom);
    const rect = HTMLElement.prototype.getBoundingClientRect;
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
      return this.matches('table, table *') ? rect.call(this) : new DOMRect(0, cardTop, 800, 900);
    });
    render(<LibrariesPage />);
    await screen.findByText('Lib p1');
    // Opening the tab leaves the window's scroll alone.
    expect(cardScrolls()).toEqual([]);
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    await screen.findByText('Lib p2');
    // The card's top comes to stand right under the header.
    expect(cardScrolls()).toEqual(scrolls ? [{ top: cardTop - parseFloat(headerRoom) }] : []);
  });
});
