import { waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { markFocus, returnFocus, viewOpened } from './focus-return';

const rowHtml = (email: string, toggle: string) =>
  `<tr data-focus-key="user:${email}"><td><button>Details</button><button>${toggle}</button></td></tr>`;

function drawList(rows: string) {
  document.body.innerHTML = `<main><h1>Users</h1><table><tbody>${rows}</tbody></table></main>`;
}

const button = (email: string, index: number) =>
  document.querySelectorAll<HTMLButtonElement>(`[data-focus-key="user:${email}"] button`)[index]!;

// A list in a card that stays while its rows are drawn anew, a notice in their place once none is left.
function drawCard(emails: string[]) {
  const card = document.getElementById('card') ?? document.createElement('section');
  if (!card.isConnected) {
    card.id = 'card';
    document.body.innerHTML = '<main><h1>Users</h1></main>';
    document.querySelector('main')!.append(card);
  }
  const rows = emails.map((email) => rowHtml(email, 'Deactivate')).join('');
  card.innerHTML = emails.length === 0 ? '<p>No users yet.</p>' : `<table><tbody>${rows}</tbody></table>`;
}

afterEach(() => {
  document.body.innerHTML = '';
});

describe('returnFocus', () => {
  it.each([
    ['the same control in the row drawn afresh', 'Deactivate', 1],
    ['the control at the same place when its name changed', 'Activate', 1],
  ])('finds %s', async (_, toggleAfter, index) => {
    drawList(rowHtml('a@x', 'Deactivate') + rowHtml('b@x', 'Deactivate'));
    button('b@x', 1).focus();
    const mark = markFocus();
    drawList(rowHtml('a@x', 'Deactivate') + rowHtml('b@x', toggleAfter));
    returnFocus(mark);
    await waitFor(() => expect(document.activeElement).toBe(button('b@x', index)));
  });

  it.each([
    ['the same control', '<button>Deactivate</button>', 1],
    ['the first control that does not remove, for one that removed', '<button data-destructive>Remove</button>', 0],
  ])("puts the focus of a gone row's control on %s of the row in its place", async (_, control, index) => {
    const row = (email: string) =>
      `<tr data-focus-key="user:${email}"><td><button>Details</button>${control}</td></tr>`;
    drawList(row('a@x') + row('b@x') + row('c@x'));
    button('b@x', 1).focus();
    const mark = markFocus();
    drawList(row('a@x') + row('c@x'));
    returnFocus(mark);
    await waitFor(() => expect(document.activeElement).toBe(button('c@x', index)));
  });

  it('waits for the row to be drawn, and takes the fallback once the row stays gone', async () => {
    drawList(rowHtml('a@x', 'Deactivate') + rowHtml('b@x', 'Deactivate'));
    button('b@x', 0).focus();
    const mark = markFocus();
    document.body.innerHTML = '<main><h2>Bob</h2></main>';
    returnFocus(mark);
    drawList(rowHtml('b@x', 'Deactivate'));
    await waitFor(() => expect(document.activeElement).toBe(button('b@x', 0)));

    button('b@x', 0).focus();
    const gone = markFocus();
    drawList(rowHtml('a@x', 'Deactivate'));
    returnFocus(gone);
    await waitFor(() => expect(document.activeElement).toBe(document.querySelector('h1')));
  });

  it('waits for its control to be enabled again rather than taking the fallback', async () => {
    drawList(rowHtml('a@x', 'Deactivate'));
    button('a@x', 1).focus();
    const mark = markFocus();
    drawList(rowHtml('a@x', 'Deactivate'));
    const toggle = button('a@x', 1);
    toggle.disabled = true;
    returnFocus(mark);
    await new Promise((resolve) => setTimeout(resolve, 200));
    toggle.disabled = false;
    await waitFor(() => expect(document.activeElement).toBe(toggle));
  });

  it('leaves the focus where something else took it', async () => {
    drawList(rowHtml('a@x', 'Deactivate'));
    button('a@x', 0).focus();
    const mark = markFocus();
    drawList(rowHtml('a@x', 'Deactivate'));
    button('a@x', 1).focus();
    returnFocus(mark);
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(document.activeElement).toBe(button('a@x', 1));
  });

  it.each([
    ['a middle row: the same control of the next row', ['a@x', 'b@x', 'c@x'], 'b@x', () => button('c@x', 1)],
    ['the last row: the same control of the row before', ['a@x', 'b@x', 'c@x'], 'c@x', () => button('b@x', 1)],
    ['the only row: the notice that stands where the list was', ['a@x'], 'a@x', () => document.querySelector('p')],
  ])('goes to the place of a deleted row, %s', async (_, before, deleted, expected) => {
    drawCard(before);
    button(deleted, 1).focus();
    const mark = markFocus();
    drawCard(before.filter((email) => email !== deleted));
    returnFocus(mark);
    await waitFor(() => expect(document.activeElement).toBe(expected()));
  });

  it("follows a closed view's opener to its row's place, waiting while the list is read again", async () => {
    drawCard(['a@x', 'b@x', 'c@x']);
    button('b@x', 1).focus();
    const closeView = viewOpened(markFocus());
    document
      .querySelector('main')!
      .insertAdjacentHTML('beforeend', '<div id="panel"><button>Delete user</button></div>');
    document.querySelector<HTMLButtonElement>('#panel button')!.focus();
    const inPanel = markFocus();

    closeView();
    document.getElementById('panel')!.remove();
    document.getElementById('card')!.innerHTML = '<div role="status" aria-busy="true">Loading…</div>';
    returnFocus(inPanel);
    await new Promise((resolve) => setTimeout(resolve, 200));
    expect(document.activeElement).toBe(document.body);
    drawCard(['a@x', 'c@x']);
    await waitFor(() => expect(document.activeElement).toBe(button('c@x', 1)));
  });
});
