import { waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { markFocus, returnFocus } from './focus-return';

const rowHtml = (email: string, toggle: string) =>
  `<tr data-focus-key="user:${email}"><td><button>Details</button><button>${toggle}</button></td></tr>`;

function drawList(rows: string) {
  document.body.innerHTML = `<main><h1>Users</h1><table><tbody>${rows}</tbody></table></main>`;
}

const button = (email: string, index: number) =>
  document.querySelectorAll<HTMLButtonElement>(`[data-focus-key="user:${email}"] button`)[index]!;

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
});
