import { act, fireEvent, render, renderHook, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { useFeedbackStore } from '@/feedback/store';
import { file, folder, listing } from '../fixtures';
import { commandError, deferred, installBridge, type Routes } from '@/test/fake-bridge';
import type { NasEntryDto, NasListingDto, NasListQueryDto } from '../types';
import { NasBrowser } from './NasBrowser';
import { useNasBrowser } from './useNasBrowser';

const top = [folder('docs'), folder('photos'), file('a.txt'), file('b.txt')];
const inDocs = [folder('docs/old'), file('docs/report.pdf', 5_300_000)];
const folders: Record<string, NasEntryDto[]> = { '': top, docs: inDocs, 'docs/old': [] };

const lister = (args: Record<string, unknown>) => {
  const query = args.query as NasListQueryDto;
  return listing(query.path, folders[query.path] ?? []);
};

function browse(routes: Routes = {}, rootLabel: string | null = null) {
  const bridge = installBridge({ list_nas_dir: lister, ...routes });
  render(<NasBrowser rootLabel={rootLabel} />);
  return bridge;
}

const area = () => screen.getByText('Name').closest('[tabindex="0"]') as HTMLElement;
const row = (name: string) => screen.getByText(name).closest('tr')!;
const selectedNames = () =>
  screen
    .queryAllByRole('row')
    .filter((each) => each.getAttribute('aria-selected') === 'true')
    .map((each) => within(each).getAllByRole('cell')[0]!.textContent);
const header = (name: string) => screen.getByText(name).closest('th')!;
const toasts = () => useFeedbackStore.getState().toasts.map((toast) => toast.message);
const queries = (bridge: ReturnType<typeof installBridge>) =>
  bridge.named('list_nas_dir').map((call) => call.args.query);

/** A drag as the browser carries it, or any text dropped from elsewhere. */
function dragText(source: HTMLElement) {
  const data = new Map<string, string>();
  const dataTransfer = {
    setData: (kind: string, value: string) => data.set(kind, value),
    getData: (kind: string) => data.get(kind) ?? '',
    effectAllowed: 'all',
    dropEffect: 'none',
  };
  fireEvent.dragStart(source, { dataTransfer });
  return dataTransfer;
}
const dropText = (target: HTMLElement, text: string) =>
  fireEvent.drop(target, { dataTransfer: { getData: () => text, dropEffect: 'none' } });

afterEach(() => {
  useFeedbackStore.getState().reset();
});

describe('NasBrowser listing', () => {
  it('opens at the top sorted by name, where size cannot be sorted', async () => {
    const bridge = browse();
    await screen.findByText('a.txt');
    expect(queries(bridge)).toEqual([{ path: '', offset: 0, limit: 100, sortBy: 'name', sortDirection: 'asc' }]);
    expect(header('Name')).toHaveAttribute('aria-sort', 'ascending');
    expect(header('Size')).not.toHaveAttribute('aria-sort');
    expect(within(header('Size')).queryByRole('button')).not.toBeInTheDocument();
  });

  it('sorts by size inside a folder, the other way on a second press; a file opens nothing', async () => {
    const bridge = browse();
    await screen.findByText('a.txt');
    fireEvent.doubleClick(row('docs'));
    await screen.findByText('report.pdf');
    expect(within(row('report.pdf')).getByText('5.3 MB')).toBeInTheDocument();
    fireEvent.click(within(header('Size')).getByRole('button'));
    await waitFor(() => expect(header('Size')).toHaveAttribute('aria-sort', 'ascending'));
    fireEvent.click(within(header('Size')).getByRole('button'));
    await waitFor(() => expect(header('Size')).toHaveAttribute('aria-sort', 'descending'));
    expect(header('Name')).toHaveAttribute('aria-sort', 'none');
    expect(queries(bridge).at(-1)).toEqual({
      path: 'docs',
      offset: 0,
      limit: 100,
      sortBy: 'size',
      sortDirection: 'desc',
    });

    fireEvent.doubleClick(row('report.pdf'));
    fireEvent.click(screen.getByRole('button', { name: 'Top folder' }));
    await screen.findByText('a.txt');
    expect(queries(bridge).map((query) => (query as NasListQueryDto).path)).toEqual(['', 'docs', 'docs', 'docs', '']);
  });

  it('applies only the newest reply and keeps loading until it arrives', async () => {
    const bridge = installBridge();
    render(<NasBrowser rootLabel={null} />);
    const [first] = bridge.named('list_nas_dir');
    act(() => first!.resolve(listing('', top)));
    await screen.findByText('a.txt');
    fireEvent.doubleClick(row('docs'));
    fireEvent.doubleClick(row('photos'));
    await waitFor(() => expect(bridge.named('list_nas_dir')).toHaveLength(3));
    const [, toDocs, toPhotos] = bridge.named('list_nas_dir');
    const loadingRows = () => screen.queryByRole('status', { name: 'Loading NAS settings…' });
    act(() => toDocs!.resolve(listing('docs', inDocs)));
    await act(async () => {});
    expect(screen.queryByText('report.pdf')).not.toBeInTheDocument();
    expect(loadingRows()).toBeInTheDocument();
    act(() => toPhotos!.resolve(listing('photos', [file('photos/sea.jpg')])));
    await screen.findByText('sea.jpg');
    expect(loadingRows()).not.toBeInTheDocument();
  });

  it('ends the loading of a listing that a change overtook, listing again after a failed change', async () => {
    for (const fails of [false, true]) {
      const bridge = installBridge();
      const { result, unmount } = renderHook(() => useNasBrowser());
      act(() => bridge.open('list_nas_dir')[0]!.resolve(listing('', top)));
      await waitFor(() => expect(result.current.loading).toBe(false));
      act(() => void result.current.refresh());
      expect(result.current.loading).toBe(true);
      const change = deferred<NasListingDto>();
      act(() => void result.current.run(() => change.promise));
      act(() => bridge.open('list_nas_dir')[0]!.resolve(listing('', top)));
      await act(async () =>
        fails ? change.reject(commandError('networkError', 'down')) : change.resolve(listing('', [])),
      );
      expect(bridge.open('list_nas_dir')).toHaveLength(fails ? 1 : 0);
      if (fails) act(() => bridge.open('list_nas_dir')[0]!.resolve(listing('', top)));
      await waitFor(() => expect(result.current.loading).toBe(false));
      expect(result.current.entries).toHaveLength(fails ? top.length : 0);
      unmount();
    }
  });

  it('shows a failed listing in place of the rows, with the crumbs at the folder asked for', async () => {
    browse();
    await screen.findByText('a.txt');
    installBridge({
      list_nas_dir: () => {
        throw commandError('nasPathOutsideRoot', '/etc');
      },
    });
    fireEvent.doubleClick(row('docs'));
    expect(await screen.findByRole('alert')).toHaveTextContent('That path would leave the configured NAS folder: /etc');
    expect(screen.queryByRole('table')).not.toBeInTheDocument();
    expect(screen.queryByText('This folder is empty.')).not.toBeInTheDocument();
    expect(screen.getByText('docs')).toHaveAttribute('aria-current', 'location');
  });

  it('shows an emptied page beyond the first with its paging row', async () => {
    browse({ list_nas_dir: (args) => listing('', [], 100, (args.query as NasListQueryDto).offset) }, '/backup');
    expect(await screen.findByText('This folder is empty.')).toBeInTheDocument();
    expect(screen.getByText('100 items')).toBeInTheDocument();
    expect(screen.getByText('/backup')).toBeInTheDocument();
  });
});

describe('NasBrowser selection', () => {
  it('selects by click, shift and ctrl, and by the keyboard on the shown page', async () => {
    browse();
    await screen.findByText('a.txt');
    fireEvent.click(row('photos'), { shiftKey: true });
    expect(selectedNames()).toEqual(['photos']);
    fireEvent.click(row('b.txt'), { shiftKey: true });
    expect(selectedNames()).toEqual(['photos', 'a.txt', 'b.txt']);
    fireEvent.click(row('docs'), { ctrlKey: true });
    expect(selectedNames()).toEqual(['docs', 'photos', 'a.txt', 'b.txt']);
    expect(screen.getByText('4 selected')).toBeInTheDocument();

    fireEvent.keyDown(area(), { key: 'Escape' });
    expect(selectedNames()).toEqual([]);
    fireEvent.keyDown(area(), { key: 'ArrowUp' });
    expect(selectedNames()).toEqual(['b.txt']);
    fireEvent.keyDown(area(), { key: 'ArrowUp', shiftKey: true });
    expect(selectedNames()).toEqual(['a.txt', 'b.txt']);
    fireEvent.keyDown(area(), { key: 'a', ctrlKey: true });
    expect(selectedNames()).toEqual(['docs', 'photos', 'a.txt', 'b.txt']);
    fireEvent.keyDown(area(), { key: 'Backspace' });
    fireEvent.keyDown(area(), { key: 'Enter' });
    await waitFor(() => expect(screen.getByText('old')).toBeInTheDocument());
  });

  it('takes its keys wherever focus is in the browser, but not in a field or from Enter on a button', async () => {
    const bridge = browse();
    await screen.findByText('a.txt');
    const refresh = screen.getByRole('button', { name: 'Refresh' });
    fireEvent.keyDown(refresh, { key: 'ArrowDown' });
    expect(selectedNames()).toEqual(['docs']);
    fireEvent.keyDown(within(header('Name')).getByRole('button'), { key: 'ArrowDown', shiftKey: true });
    expect(selectedNames()).toEqual(['docs', 'photos']);
    fireEvent.keyDown(screen.getByRole('button', { name: 'Next' }), { key: 'Escape' });
    expect(selectedNames()).toEqual([]);

    fireEvent.keyDown(refresh, { key: 'ArrowDown' });
    fireEvent.keyDown(refresh, { key: 'Enter' });
    expect(queries(bridge)).toHaveLength(1);
    fireEvent.keyDown(refresh, { key: 'F2' });
    const draft = screen.getByDisplayValue('docs');
    fireEvent.keyDown(draft, { key: 'Escape' });
    fireEvent.keyDown(refresh, { key: 'Delete' });
    expect(screen.getByRole('group', { name: /Delete 1 item\?/ })).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'New folder' }));
    fireEvent.keyDown(screen.getByPlaceholderText('Folder name'), { key: 'ArrowDown' });
    expect(selectedNames()).toEqual(['docs']);
  });

  it('keeps selected only the paths that a new order or page still shows', async () => {
    const pages: Record<string, NasEntryDto[]> = {
      '0:asc': top,
      '0:desc': [file('b.txt'), folder('photos'), file('zz.txt')],
      '100:desc': [folder('photos'), file('y.txt')],
    };
    browse({
      list_nas_dir: (args) => {
        const { offset, sortDirection } = args.query as NasListQueryDto;
        return listing('', pages[`${offset}:${sortDirection}`] ?? [], 150, offset);
      },
    });
    await screen.findByText('a.txt');
    fireEvent.keyDown(area(), { key: 'a', ctrlKey: true });
    expect(selectedNames()).toEqual(['docs', 'photos', 'a.txt', 'b.txt']);

    fireEvent.click(within(header('Name')).getByRole('button'));
    await screen.findByText('zz.txt');
    expect(selectedNames()).toEqual(['b.txt', 'photos']);
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    await screen.findByText('y.txt');
    expect(selectedNames()).toEqual(['photos']);
    // Back on the first order, the paths dropped on the way stay unselected.
    fireEvent.click(within(header('Name')).getByRole('button'));
    await screen.findByText('a.txt');
    expect(selectedNames()).toEqual(['photos']);
    expect(screen.getByText('1 selected')).toBeInTheDocument();
  });
});

describe('NasBrowser changes', () => {
  it('moves a dragged selection onto a folder in it, leaving the folder itself out', async () => {
    const bridge = browse({ move_nas_entries: () => listing('', [folder('photos')]) });
    await screen.findByText('a.txt');
    fireEvent.click(row('photos'));
    fireEvent.click(row('b.txt'), { shiftKey: true });
    dropText(row('photos'), dragText(row('a.txt')).getData('text/plain'));
    await waitFor(() => expect(toasts()).toEqual(['2 items moved.']));
    expect(bridge.last('move_nas_entries').args).toMatchObject({ paths: ['a.txt', 'b.txt'], destination: 'photos' });
  });

  it('lists the folder it was opening when a change from the rows still shown fails', async () => {
    const docsReplies: ReturnType<typeof deferred<NasListingDto>>[] = [];
    browse({
      list_nas_dir: (args) => {
        if ((args.query as NasListQueryDto).path !== 'docs') return lister(args);
        docsReplies.push(deferred<NasListingDto>());
        return docsReplies.at(-1)!.promise;
      },
      move_nas_entries: () => {
        throw commandError('nasTargetExists');
      },
    });
    await screen.findByText('a.txt');
    fireEvent.doubleClick(row('docs'));
    await waitFor(() => expect(docsReplies).toHaveLength(1));
    dropText(row('photos'), dragText(row('a.txt')).getData('text/plain'));
    await waitFor(() => expect(docsReplies).toHaveLength(2));
    expect(screen.getByRole('button', { name: 'New folder' })).toBeDisabled();
    act(() => docsReplies[1]!.resolve(listing('docs', inDocs)));
    await screen.findByText('report.pdf');
    expect(screen.queryByText('a.txt')).not.toBeInTheDocument();
    expect(screen.getByRole('alert')).toHaveTextContent('already exists on the NAS');
    expect(screen.getByRole('button', { name: 'New folder' })).toBeEnabled();
  });

  it('moves onto a crumb above, and ignores text dropped from elsewhere', async () => {
    const bridge = browse({ move_nas_entries: () => listing('docs', inDocs.slice(1), 1) });
    await screen.findByText('a.txt');
    fireEvent.doubleClick(row('docs'));
    await screen.findByText('report.pdf');
    const topCrumb = screen.getByRole('button', { name: 'Top folder' });
    dropText(topCrumb, 'a note dragged from a mail');
    dropText(topCrumb, '["../etc/passwd"]');
    dropText(row('old'), '["docs/old"]');
    expect(bridge.named('move_nas_entries')).toHaveLength(0);
    dropText(topCrumb, dragText(row('old')).getData('text/plain'));
    await waitFor(() => expect(toasts()).toEqual(['1 item moved.']));
    expect(bridge.last('move_nas_entries').args).toMatchObject({ paths: ['docs/old'], destination: '' });
    expect(screen.queryByText('old')).not.toBeInTheDocument();
  });

  it('stops uploading at the first failure: no toast, the error shown, the old listing kept', async () => {
    const bridge = browse({
      'plugin:dialog|open': () => ['/home/me/one.txt', '/home/me/two.txt', '/home/me/three.txt'],
      upload_nas_file: (args) => {
        if (args.localPath === '/home/me/two.txt') throw commandError('nasNoSpace');
        return listing('', [...top, file('one.txt')]);
      },
    });
    await screen.findByText('a.txt');
    fireEvent.click(screen.getByRole('button', { name: 'Upload' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('There is not enough free space on the NAS');
    expect(bridge.last('plugin:dialog|open').args).toEqual({ options: { multiple: true } });
    expect(bridge.named('upload_nas_file').map((call) => call.args.localPath)).toEqual([
      '/home/me/one.txt',
      '/home/me/two.txt',
    ]);
    expect(screen.queryByText('one.txt')).not.toBeInTheDocument();
    expect(bridge.named('list_nas_dir')).toHaveLength(1);
    expect(toasts()).toEqual([]);
  });

  it('uploads every chosen file and shows what the last upload listed', async () => {
    browse({
      'plugin:dialog|open': () => ['/tmp/x', '/tmp/y'],
      upload_nas_file: (args) => listing('', [file(String(args.localPath).slice(5))]),
    });
    await screen.findByText('a.txt');
    fireEvent.click(screen.getByRole('button', { name: 'Upload' }));
    await screen.findByText('y');
    expect(toasts()).toEqual(['2 files uploaded.']);
  });

  it.each([
    ['a cancelled save dialog only lists again', null, []],
    [
      'a chosen target downloads, then lists again',
      '/home/me/a.txt',
      [{ path: 'a.txt', targetPath: '/home/me/a.txt' }],
    ],
  ])('download: %s', async (_case, target, downloads) => {
    const bridge = browse({ 'plugin:dialog|save': () => target, download_nas_file: () => null });
    await screen.findByText('a.txt');
    fireEvent.click(row('a.txt'));
    fireEvent.click(screen.getByRole('button', { name: 'Download' }));
    await waitFor(() => expect(bridge.named('list_nas_dir')).toHaveLength(2));
    expect(bridge.last('plugin:dialog|save').args).toEqual({ options: { defaultPath: 'a.txt' } });
    expect(bridge.named('download_nas_file').map((call) => call.args)).toEqual(downloads);
    expect(toasts()).toEqual([]);
  });

  it('renames in place with the trimmed name, and sends nothing for a blank one', async () => {
    const bridge = browse({ rename_nas_entry: () => listing('', [file('c.txt')]) });
    await screen.findByText('a.txt');
    fireEvent.click(row('a.txt'));
    fireEvent.keyDown(area(), { key: 'F2' });
    const draft = screen.getByDisplayValue('a.txt');
    fireEvent.change(draft, { target: { value: '   ' } });
    fireEvent.keyDown(draft, { key: 'Enter' });
    expect(screen.queryByDisplayValue('   ')).not.toBeInTheDocument();
    expect(bridge.named('rename_nas_entry')).toHaveLength(0);

    fireEvent.click(screen.getByRole('button', { name: 'Rename' }));
    const second = screen.getByDisplayValue('a.txt');
    fireEvent.change(second, { target: { value: ' c.txt ' } });
    fireEvent.keyDown(second, { key: 'Enter' });
    await screen.findByText('c.txt');
    expect(bridge.last('rename_nas_entry').args).toMatchObject({ path: 'a.txt', newName: 'c.txt' });
    expect(toasts()).toEqual(['Renamed to c.txt.']);
  });

  it('creates a folder from the draft row', async () => {
    const bridge = browse({ create_nas_folder: () => listing('', [folder('new')]) });
    await screen.findByText('a.txt');
    fireEvent.click(screen.getByRole('button', { name: 'New folder' }));
    const name = screen.getByPlaceholderText('Folder name');
    fireEvent.change(name, { target: { value: ' new ' } });
    fireEvent.keyDown(name, { key: 'Enter' });
    await screen.findByText('new');
    expect(bridge.last('create_nas_folder').args).toMatchObject({ name: 'new', query: { path: '' } });
    expect(toasts()).toEqual(['new created.']);
  });

  it('deletes the selection after the confirmation, from the row menu', async () => {
    const bridge = browse({ delete_nas_entries: () => listing('', top.slice(0, 2)) });
    await screen.findByText('a.txt');
    fireEvent.click(row('a.txt'));
    fireEvent.click(row('b.txt'), { ctrlKey: true });
    fireEvent.contextMenu(row('b.txt'));
    const menu = screen.getByRole('menu');
    expect(
      within(menu)
        .getAllByRole('menuitem')
        .map((item) => item.textContent),
    ).toEqual(['Delete']);
    fireEvent.click(within(menu).getByRole('menuitem', { name: 'Delete' }));
    const panel = screen.getByRole('group', { name: /Delete 2 items\?/ });
    expect(bridge.named('delete_nas_entries')).toHaveLength(0);
    fireEvent.click(within(panel).getByRole('button', { name: 'Delete for good' }));
    await waitFor(() => expect(toasts()).toEqual(['2 items deleted.']));
    expect(bridge.last('delete_nas_entries').args).toMatchObject({ paths: ['a.txt', 'b.txt'] });
    expect(screen.queryByText('a.txt')).not.toBeInTheDocument();
  });
});

describe('NasBrowser delete confirmation', () => {
  it('deletes the entries it named when it opened, whatever is selected at the confirm', async () => {
    const bridge = browse({ delete_nas_entries: () => listing('', top.slice(0, 2)) });
    await screen.findByText('a.txt');
    fireEvent.keyDown(area(), { key: 'Delete' });
    expect(screen.queryByRole('group')).not.toBeInTheDocument();
    fireEvent.click(row('a.txt'));
    fireEvent.click(row('b.txt'), { ctrlKey: true });
    fireEvent.keyDown(area(), { key: 'Delete' });
    fireEvent.click(row('docs'));
    fireEvent.keyDown(area(), { key: 'Escape' });
    const panel = screen.getByRole('group', { name: /Delete 2 items\?/ });
    fireEvent.click(within(panel).getByRole('button', { name: 'Delete for good' }));
    await waitFor(() => expect(toasts()).toEqual(['2 items deleted.']));
    expect(bridge.named('delete_nas_entries').map((call) => call.args.paths)).toEqual([['a.txt', 'b.txt']]);
  });

  const toolbarDelete = () => screen.getByRole('button', { name: 'Delete' });
  const openers = {
    'the toolbar': () => {
      toolbarDelete().focus();
      fireEvent.click(toolbarDelete());
    },
    'the row menu': () => {
      fireEvent.contextMenu(row('b.txt'));
      const item = screen.getByRole('menuitem', { name: 'Delete' });
      item.focus();
      fireEvent.click(item);
    },
    'the Delete key': () => {
      area().focus();
      fireEvent.keyDown(area(), { key: 'Delete' });
    },
  };

  it.each([
    ['Cancel', () => fireEvent.click(screen.getByRole('button', { name: 'Cancel' }))],
    ['Escape', () => fireEvent.keyDown(document.activeElement!, { key: 'Escape' })],
  ])('gives the focus back to the Delete that opened it on %s', async (_, close) => {
    browse();
    await screen.findByText('b.txt');
    fireEvent.click(row('b.txt'));
    openers['the toolbar']();
    expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Cancel' }));
    close();
    await waitFor(() => expect(document.activeElement).toBe(toolbarDelete()));
  });

  it.each(Object.entries(openers))(
    'after a delete opened from %s, gives the focus to the browser, its Delete having nothing left to act on',
    async (_, openConfirmation) => {
      browse({ delete_nas_entries: () => listing('', top.slice(0, 3)) });
      await screen.findByText('b.txt');
      fireEvent.click(row('b.txt'));
      openConfirmation();
      fireEvent.click(screen.getByRole('button', { name: 'Delete for good' }));
      await waitFor(() => expect(screen.queryByText('b.txt')).not.toBeInTheDocument());
      expect(toolbarDelete()).toBeDisabled();
      await waitFor(() => expect(document.activeElement).toBe(area()));
    },
  );

  it.each([
    ['a refresh', () => fireEvent.click(screen.getByRole('button', { name: 'Refresh' }))],
    ['another folder', () => fireEvent.doubleClick(row('docs'))],
    ['another order', () => fireEvent.click(within(header('Name')).getByRole('button'))],
  ])('closes when the listing changes: %s', async (_case, change) => {
    const bridge = browse();
    await screen.findByText('a.txt');
    fireEvent.click(row('a.txt'));
    fireEvent.keyDown(area(), { key: 'Delete' });
    expect(screen.getByRole('group', { name: /Delete 1 item\?/ })).toBeInTheDocument();
    change();
    await waitFor(() => expect(bridge.named('list_nas_dir')).toHaveLength(2));
    await waitFor(() => expect(screen.queryByRole('group')).not.toBeInTheDocument());
    expect(bridge.named('delete_nas_entries')).toHaveLength(0);
  });
});
