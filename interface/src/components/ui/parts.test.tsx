import { fireEvent, render, screen } from '@testing-library/react';
import { Trash2, TriangleAlert, X } from 'lucide-react';
import { describe, expect, it, vi } from 'vitest';
import '@/i18n';
import { Button } from './button';
import { Card } from './card';
import { Checkbox } from './checkbox';
import { ConfirmPanel } from './confirm-panel';
import { DataTable } from './data-table';
import { FormFooter } from './form-footer';
import { IconButton } from './icon-button';
import { IconTile, brandTileClasses } from './icon-tile';
import { MaskIcon } from './mask-icon';
import { PlaceholderRows } from './placeholder-rows';
import { ProgressBar } from './progress-bar';
import { Radio } from './radio';
import { SkipPast } from './skip-past';
import { StatusPill } from './status-pill';

describe('Button', () => {
  it('disabled with keepsFocus keeps the focus and refuses presses, its form not submitted either', () => {
    const onClick = vi.fn();
    const onSubmit = vi.fn((event: { preventDefault: () => void }) => event.preventDefault());
    const { rerender } = render(
      <form onSubmit={onSubmit}>
        <Button type="submit" keepsFocus disabled={false} onClick={onClick}>
          Check
        </Button>
      </form>,
    );
    const button = screen.getByRole('button', { name: 'Check' });
    button.focus();
    rerender(
      <form onSubmit={onSubmit}>
        <Button type="submit" keepsFocus disabled onClick={onClick}>
          Check
        </Button>
      </form>,
    );
    expect(button).toHaveFocus();
    expect(button).not.toBeDisabled();
    expect(button).toHaveAttribute('aria-disabled', 'true');
    fireEvent.click(button);
    expect(onClick).not.toHaveBeenCalled();
    expect(onSubmit).not.toHaveBeenCalled();
    rerender(
      <form onSubmit={onSubmit}>
        <Button type="submit" keepsFocus disabled={false} onClick={onClick}>
          Check
        </Button>
      </form>,
    );
    expect(button).not.toHaveAttribute('aria-disabled');
    fireEvent.click(button);
    expect(onClick).toHaveBeenCalledTimes(1);
    expect(onSubmit).toHaveBeenCalledTimes(1);
  });
});

describe('ProgressBar', () => {
  it.each([
    [100.4, '100%', '100', '100%'],
    [-3, '0%', '0', '0%'],
    [49.5, '50%', '50', '50%'],
  ])('percent %d shows %s', (percent, text, now, width) => {
    render(<ProgressBar percent={percent} label="Reading shares" detail="3/8" />);
    const bar = screen.getByRole('progressbar', { name: 'Reading shares' });
    expect(bar).toHaveAttribute('aria-valuenow', now);
    expect(bar).toHaveAttribute('aria-valuemin', '0');
    expect(bar).toHaveAttribute('aria-valuemax', '100');
    expect(bar.firstElementChild).toHaveStyle({ width });
    expect(screen.getByText(text, { exact: false })).toHaveTextContent(`3/8${text}`);
  });

  it('pulses over the full width without a value when the share is unknown', () => {
    render(<ProgressBar percent={null} label="Fetching" />);
    const bar = screen.getByRole('progressbar', { name: 'Fetching' });
    expect(bar).not.toHaveAttribute('aria-valuenow');
    expect(bar.firstElementChild).toHaveClass('animate-pulse');
    expect(bar.firstElementChild).toHaveStyle({ width: '100%' });
    expect(screen.queryByText(/%/)).toBeNull();
  });
});

describe('PlaceholderRows', () => {
  it('announces its rows as a busy status under its label, six unless told otherwise', () => {
    const { rerender } = render(<PlaceholderRows label="Loading…" />);
    const status = screen.getByRole('status', { name: 'Loading…' });
    expect(status).toHaveAttribute('aria-busy', 'true');
    expect(status.children).toHaveLength(6);
    rerender(<PlaceholderRows label="Loading…" rows={3} />);
    expect(screen.getByRole('status', { name: 'Loading…' }).children).toHaveLength(3);
  });
});

describe('ConfirmPanel', () => {
  const panel = (busy: boolean, onConfirm = vi.fn(), onCancel = vi.fn()) => (
    <ConfirmPanel
      icon={TriangleAlert}
      title="Delete it?"
      message="It goes away."
      extra="This cannot be undone."
      confirmLabel="Delete"
      cancelLabel="Cancel"
      busy={busy}
      onConfirm={onConfirm}
      onCancel={onCancel}
    />
  );

  it('focuses cancel, confirms, and cancels on Escape without letting it out', () => {
    const onConfirm = vi.fn();
    const onCancel = vi.fn();
    const outer = vi.fn();
    render(<div onKeyDown={outer}>{panel(false, onConfirm, onCancel)}</div>);
    expect(screen.getByRole('group', { name: 'Delete it?' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Cancel' })).toHaveFocus();
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    fireEvent.keyDown(screen.getByRole('button', { name: 'Cancel' }), { key: 'Escape' });
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(outer).not.toHaveBeenCalled();
  });

  it('while busy disables both buttons and ignores Escape; afterwards Escape cancels', () => {
    const onCancel = vi.fn();
    const { rerender } = render(panel(true, vi.fn(), onCancel));
    expect(screen.getByRole('button', { name: 'Delete' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Cancel' })).toBeDisabled();
    fireEvent.keyDown(screen.getByRole('group'), { key: 'Escape' });
    expect(onCancel).not.toHaveBeenCalled();
    rerender(panel(false, vi.fn(), onCancel));
    fireEvent.keyDown(screen.getByRole('group'), { key: 'Escape' });
    expect(onCancel).toHaveBeenCalledTimes(1);
  });
});

describe('FormFooter', () => {
  const form = (onCancel: () => void, onPanelCancel: () => void, cancelDisabled = false) => (
    <form aria-label="Rename">
      <input aria-label="Name" />
      <ConfirmPanel
        icon={Trash2}
        title="Drop the draft?"
        confirmLabel="Drop"
        cancelLabel="Keep"
        onConfirm={vi.fn()}
        onCancel={onPanelCancel}
      />
      <FormFooter submitLabel="Save" cancelLabel="Cancel" cancelDisabled={cancelDisabled} onCancel={onCancel} />
    </form>
  );

  it('closes its form on Escape from any field, while a panel inside it closes alone', () => {
    const onCancel = vi.fn();
    const onPanelCancel = vi.fn();
    render(form(onCancel, onPanelCancel));
    fireEvent.keyDown(screen.getByRole('button', { name: 'Keep' }), { key: 'Escape' });
    expect(onPanelCancel).toHaveBeenCalledTimes(1);
    expect(onCancel).not.toHaveBeenCalled();
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Name' }), { key: 'Escape' });
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['typed', () => fireEvent.input(screen.getByRole('textbox', { name: 'Name' }), { target: { value: 'Draft' } })],
    ['picked', () => fireEvent.click(screen.getByRole('button', { name: 'Anna' }))],
  ])('keeps what was %s: the first Escape takes the focus to Cancel, the second cancels', (_, work) => {
    const onCancel = vi.fn();
    render(
      <form aria-label="Rename">
        <input aria-label="Name" />
        <button type="button" aria-pressed="false">
          Anna
        </button>
        <FormFooter submitLabel="Save" cancelLabel="Cancel" onCancel={onCancel} />
      </form>,
    );
    work();
    const field = screen.getByRole('textbox', { name: 'Name' });
    field.focus();
    fireEvent.keyDown(field, { key: 'Escape' });
    expect(onCancel).not.toHaveBeenCalled();
    const cancel = screen.getByRole('button', { name: 'Cancel' });
    expect(cancel).toHaveFocus();
    fireEvent.keyDown(cancel, { key: 'Escape' });
    expect(onCancel).toHaveBeenCalledTimes(1);
  });

  it('ignores Escape while its cancel is disabled', () => {
    const onCancel = vi.fn();
    render(form(onCancel, vi.fn(), true));
    fireEvent.keyDown(screen.getByRole('textbox', { name: 'Name' }), { key: 'Escape' });
    expect(onCancel).not.toHaveBeenCalled();
  });
});

describe('SkipPast', () => {
  const list = (rows: number, row: (index: number) => JSX.Element) => (
    <>
      <input aria-label="Search" />
      <SkipPast rows={rows}>
        <ul>
          {Array.from({ length: rows }, (_, index) => (
            <li key={index}>{row(index)}</li>
          ))}
        </ul>
      </SkipPast>
      <button type="button" disabled>
        Previous
      </button>
      <button type="button" hidden>
        Hidden
      </button>
      <button type="button">Next</button>
    </>
  );

  it('takes the focus past the list to the first control after it, and back to the one before it', () => {
    render(list(2, (index) => <button type="button">Row {index}</button>));
    // The skips are the list's first and last stops.
    const [past, back] = [
      screen.getByRole('button', { name: 'Skip past the list' }),
      screen.getByRole('button', { name: 'Back to before the list' }),
    ];
    expect(past.compareDocumentPosition(screen.getByRole('button', { name: 'Row 0' }))).toBe(
      Node.DOCUMENT_POSITION_FOLLOWING,
    );
    expect(back.compareDocumentPosition(screen.getByRole('button', { name: 'Row 1' }))).toBe(
      Node.DOCUMENT_POSITION_PRECEDING,
    );
    fireEvent.click(past);
    expect(screen.getByRole('button', { name: 'Next' })).toHaveFocus();
    fireEvent.click(back);
    expect(screen.getByRole('textbox', { name: 'Search' })).toHaveFocus();
  });

  it.each([
    ['one row', list(1, () => <button type="button">Row</button>)],
    ['rows without controls', list(3, (index) => <span>Row {index}</span>)],
  ])('stands aside before %s', (_, shown) => {
    render(shown);
    expect(screen.queryByRole('button', { name: 'Skip past the list' })).toBeNull();
    expect(screen.queryByRole('button', { name: 'Back to before the list' })).toBeNull();
  });
});

describe('Checkbox and Radio', () => {
  it('are named by their whole label, which toggles them wherever it is pressed', () => {
    const onChange = vi.fn();
    render(
      <>
        <Checkbox aria-describedby="hint" checked={false} onChange={onChange}>
          Load <strong>counts</strong>
        </Checkbox>
        <p id="hint">Slower.</p>
        <Radio name="mode" checked={false} onChange={onChange}>
          Each
        </Radio>
      </>,
    );
    const box = screen.getByRole('checkbox', { name: 'Load counts' });
    expect(box).toHaveAccessibleDescription('Slower.');
    fireEvent.click(screen.getByText('counts'));
    expect(onChange).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByText('Each'));
    expect(onChange).toHaveBeenCalledTimes(2);
  });
});

describe('DataTable', () => {
  it('gives every header one look, leaves out hidden columns and keeps action headers for screen readers', () => {
    render(
      <DataTable
        columns={[
          { key: 'name', label: 'Name', fill: true },
          false,
          { key: 'size', label: 'Size', align: 'end' },
          { key: 'actions', label: 'Actions', srOnly: true },
        ]}
      >
        <tr>
          <td>row</td>
        </tr>
      </DataTable>,
    );
    const headers = screen.getAllByRole('columnheader');
    expect(headers.map((header) => header.textContent)).toEqual(['Name', 'Size', 'Actions']);
    // The window's engine gives a header cell no name of its own and its text in capitals.
    expect(headers.map((header) => header.getAttribute('aria-label'))).toEqual(['Name', 'Size', 'Actions']);
    for (const header of headers) expect(header).toHaveClass('text-xs', 'font-semibold', 'uppercase', 'tracking-wide');
    expect(headers[0]).toHaveClass('w-full');
    expect(headers[1]).toHaveClass('text-right');
    expect(screen.getByText('Actions')).toHaveClass('sr-only');
  });

  it('states the sort of a sortable column, marks the active one and sorts on a press', () => {
    const onSort = vi.fn();
    render(
      <DataTable
        density="compact"
        columns={[
          { key: 'name', label: 'Name', sort: { active: true, descending: true, onSort } },
          { key: 'size', label: 'Size', sort: { active: false, descending: true, onSort } },
          { key: 'kind', label: 'Kind' },
        ]}
      >
        <tr>
          <td>row</td>
        </tr>
      </DataTable>,
    );
    const [name, size, kind] = screen.getAllByRole('columnheader');
    expect(name).toHaveAttribute('aria-sort', 'descending');
    // The order is the cell's to tell; the arrow is drawn, no text of the button's name.
    expect(name).toHaveTextContent(/^Name$/);
    expect(name!.querySelector('svg')).toHaveAttribute('aria-hidden', 'true');
    expect(size).toHaveAttribute('aria-sort', 'none');
    expect(size!.querySelector('svg')).toBeNull();
    expect(size).toHaveTextContent(/^Size$/);
    expect(kind).not.toHaveAttribute('aria-sort');
    expect(kind!.querySelector('button')).toBeNull();
    expect(name).toHaveClass('px-2', 'py-1.5', 'uppercase');
    expect(screen.getByRole('button', { name: 'Name' })).toHaveAttribute('aria-pressed', 'true');
    fireEvent.click(screen.getByRole('button', { name: 'Size' }));
    expect(onSort).toHaveBeenCalledTimes(1);
  });
});

describe('MaskIcon', () => {
  it("is the icon's picture as a mask over the text colour, named only when given a label", () => {
    render(
      <>
        <MaskIcon icon={TriangleAlert} label="Direct and via group" className="size-3.5" />
        <MaskIcon icon={TriangleAlert} />
      </>,
    );
    const named = screen.getByRole('img', { name: 'Direct and via group' });
    const mask = decodeURIComponent(named.style.maskImage);
    expect(mask).toMatch(/^url\("data:image\/svg\+xml,<svg[^>]*stroke="currentColor".*<path d="/);
    expect(named).toHaveClass('size-3.5', 'bg-current');
    const hidden = named.nextElementSibling as HTMLElement;
    expect(hidden).toHaveAttribute('aria-hidden', 'true');
    expect(hidden.style.maskImage).toBe(named.style.maskImage);
  });
});

describe('class merging and variants', () => {
  it("lets a caller's class replace the component's own for the same property", () => {
    render(<Card data-testid="card" className="border-destructive" />);
    const card = screen.getByTestId('card');
    expect(card).toHaveClass('border-destructive');
    expect(card).not.toHaveClass('border-border');
  });

  it('replaces the tint of an icon tile given the brand classes', () => {
    render(<IconTile data-testid="tile" className={brandTileClasses} />);
    expect(screen.getByTestId('tile')).not.toHaveClass('bg-slate-100');
    expect(screen.getByTestId('tile')).toHaveClass('bg-[var(--brand-corporate-soft)]');
  });

  it('draws online like active and expired like error', () => {
    render(
      <>
        <StatusPill status="online">a</StatusPill>
        <StatusPill status="active">b</StatusPill>
        <StatusPill status="expired">c</StatusPill>
        <StatusPill status="error">d</StatusPill>
      </>,
    );
    const classes = ['a', 'b', 'c', 'd'].map((text) => screen.getByText(text).className);
    expect(classes[0]).toBe(classes[1]);
    expect(classes[2]).toBe(classes[3]);
  });

  it('adds the destructive look to an icon button only when asked', () => {
    render(
      <>
        <IconButton label="Close" icon={X} />
        <IconButton label="Delete" icon={Trash2} destructive />
      </>,
    );
    expect(screen.getByRole('button', { name: 'Close' })).not.toHaveClass('text-destructive');
    expect(screen.getByRole('button', { name: 'Delete' })).toHaveClass('text-destructive', 'hover:bg-destructive/10');
    expect(screen.getByRole('button', { name: 'Delete' })).toHaveAttribute('title', 'Delete');
  });

  it('keeps its label as its name and tooltip, and reads the element it points at as its description', () => {
    render(
      <>
        <span id="row-name">Project Files</span>
        <IconButton label="Details" icon={X} describedBy="row-name" />
      </>,
    );
    const button = screen.getByRole('button', { name: 'Details', description: 'Project Files' });
    expect(button).toHaveAttribute('title', 'Details');
    expect(screen.getAllByText('Project Files')).toHaveLength(1);
  });

  it("draws every icon button's icon at 1rem and hides it from assistive technology", () => {
    render(<IconButton label="Close" icon={X} />);
    const icon = screen.getByRole('button', { name: 'Close' }).querySelector('svg');
    expect(icon).toHaveClass('size-4');
    expect(icon).toHaveAttribute('aria-hidden', 'true');
  });
});
