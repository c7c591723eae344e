import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { i18n } from '@/i18n';
import { commandError, installBridge } from '@/test/fake-bridge';
import { EmptyTrashPanel } from './EmptyTrashPanel';
import { PurgeLibraryPanel } from './PurgeLibraryPanel';
import type { TrashLibraryDto } from './types';

// Whole pages in jsdom run slowly while every suite shares the machine.

const item = (name: string): TrashLibraryDto => ({
  id: 'r1',
  name,
  owner: 'o@x.test',
  ownerName: '',
  groupName: null,
  deleteTime: null,
});

const trashPage = (count: number, hasNextPage = false) => ({
  libraries: Array.from({ length: count }, (_, index) => item(`n${index}`)),
  hasNextPage,
  currentPage: 1,
  perPage: 100,
});

beforeEach(async () => {
  await i18n.changeLanguage('en');
});

const confirmButton = (name: string) => screen.getByRole('button', { name });
const type = (text: string) => fireEvent.change(screen.getByRole('textbox'), { target: { value: text } });

describe('PurgeLibraryPanel', () => {
  it.each([
    ['Docs', '  Docs ', true],
    ['Docs', 'docs', false],
    ['Docs', 'Doc s', false],
    [' Docs', ' Docs', false],
    ['', '', true],
    ['', '  ', true],
  ])('the name %j typed as %j enables it: %s', (name, typed, enabled) => {
    installBridge();
    render(<PurgeLibraryPanel item={item(name)} onDone={() => {}} onCancel={() => {}} />);
    type(typed);
    expect(confirmButton('Delete permanently')).toHaveProperty('disabled', !enabled);
  });

  it('purges by id, stays open with the failure, and is done on success', async () => {
    let fail = true;
    const bridge = installBridge({
      purge_library: () => {
        if (fail) throw commandError('libraryNotInTrash');
        return null;
      },
    });
    const onDone = vi.fn();
    render(<PurgeLibraryPanel item={item('Docs')} onDone={onDone} onCancel={() => {}} />);
    expect(screen.getByRole('textbox')).toHaveAccessibleDescription(
      'Type the name as shown above: capital letters count, spaces around it do not.',
    );
    type('Docs');
    fireEvent.click(confirmButton('Delete permanently'));
    expect(await screen.findByRole('alert')).toHaveTextContent('no longer in the trash');
    expect(onDone).not.toHaveBeenCalled();
    fail = false;
    fireEvent.click(confirmButton('Delete permanently'));
    await waitFor(() => expect(onDone).toHaveBeenCalled());
    expect(bridge.named('purge_library').map((call) => call.args)).toEqual([{ repoId: 'r1' }, { repoId: 'r1' }]);
  });
});

describe('EmptyTrashPanel', () => {
  it('counts the whole trash, busy meanwhile, and asks for that count', async () => {
    const bridge = installBridge();
    render(<EmptyTrashPanel onDone={() => {}} onCancel={() => {}} />);
    expect(screen.getByText('Loading…')).toBeInTheDocument();
    expect(confirmButton('Cancel')).toBeDisabled();
    act(() => bridge.open('list_trash_libraries')[0]!.resolve(trashPage(100, true)));
    await waitFor(() => expect(bridge.open('list_trash_libraries')).toHaveLength(1));
    act(() => bridge.open('list_trash_libraries')[0]!.resolve(trashPage(5)));
    expect(await screen.findByText('The trash currently holds 105 items.')).toBeInTheDocument();
    expect(confirmButton('Cancel')).toBeEnabled();
  });

  it.each([
    ['5', true],
    [' 5 ', true],
    ['05', false],
    ['5.0', false],
    ['', false],
  ])('for 5 items, %j enables it: %s', async (typed, enabled) => {
    installBridge({ list_trash_libraries: () => trashPage(5) });
    render(<EmptyTrashPanel onDone={() => {}} onCancel={() => {}} />);
    expect(await screen.findByText('The trash currently holds 5 items.')).toBeInTheDocument();
    const field = screen.getByRole('textbox');
    expect(field).toHaveAttribute('inputmode', 'numeric');
    expect(field).toHaveAccessibleDescription('Type the number of items shown above in digits, with no leading zeros.');
    type(typed);
    expect(confirmButton('Empty the trash')).toHaveProperty('disabled', !enabled);
  });

  it.each(['en', 'hu', 'ro'])(
    'in %s, a trash of 1284 items is emptied by typing the count it shows',
    async (language) => {
      await i18n.changeLanguage(language);
      // Twelve full pages of 100, then 84.
      installBridge({ list_trash_libraries: ({ page }) => trashPage(page === 13 ? 84 : 100, page !== 13) });
      render(<EmptyTrashPanel onDone={() => {}} onCancel={() => {}} />);
      // The count line is the panel's only text with digits in it.
      const line = await screen.findByText(/\d/);
      const shown = /\d[\d\s.,\u00a0\u202f]*\d/.exec(line.textContent ?? '')![0];
      expect(shown).toBe('1284');
      type(shown);
      expect(confirmButton(i18n.t('libraries.emptyTrash'))).toBeEnabled();
    },
  );

  it('says "at least" at the walk limit, and shows a failed count in its alert line', async () => {
    installBridge({ list_trash_libraries: () => trashPage(100, true) });
    const { unmount } = render(<EmptyTrashPanel onDone={() => {}} onCancel={() => {}} />);
    expect(await screen.findByText(/at least 5000 items/)).toBeInTheDocument();
    unmount();
    installBridge({
      list_trash_libraries: () => {
        throw commandError('adminRightsRevoked');
      },
    });
    render(<EmptyTrashPanel onDone={() => {}} onCancel={() => {}} />);
    expect(await screen.findByRole('alert')).toHaveTextContent('administrator rights');
    type('0');
    expect(confirmButton('Empty the trash')).toBeDisabled();
  });

  it('empties the trash once confirmed', async () => {
    const bridge = installBridge({ list_trash_libraries: () => trashPage(1), empty_library_trash: () => null });
    const onDone = vi.fn();
    render(<EmptyTrashPanel onDone={onDone} onCancel={() => {}} />);
    await screen.findByText('The trash currently holds 1 item.');
    type('1');
    fireEvent.click(confirmButton('Empty the trash'));
    await waitFor(() => expect(onDone).toHaveBeenCalled());
    expect(bridge.named('empty_library_trash')[0]!.args).toEqual({});
  });
});
