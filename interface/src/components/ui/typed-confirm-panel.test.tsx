import { fireEvent, render, screen } from '@testing-library/react';
import { Trash2 } from 'lucide-react';
import { describe, expect, it, vi } from 'vitest';
import { TypedConfirmPanel, type TypedConfirmPanelProps } from './typed-confirm-panel';

const panel = (props: Partial<TypedConfirmPanelProps>) => (
  <TypedConfirmPanel
    title="Delete it"
    warning="It cannot be undone."
    hint="Type the name to confirm:"
    expected="Docs"
    rule="Capitals count."
    typed=""
    onTypedChange={() => {}}
    confirmLabel="Delete"
    cancelLabel="Cancel"
    matches={false}
    busy={false}
    error={null}
    onConfirm={() => {}}
    onCancel={() => {}}
    {...props}
  />
);

describe('TypedConfirmPanel', () => {
  it('is a region named by its title, with the warning, any lines given, the prompt, what to type and its rule', () => {
    render(panel({ children: <p>3 items.</p>, icon: Trash2 }));
    const region = screen.getByRole('region', { name: 'Delete it' });
    expect(region).toHaveClass('border-destructive');
    expect(screen.getByRole('heading', { name: 'Delete it' })).toBeInTheDocument();
    expect(screen.getByText('It cannot be undone.')).toBeInTheDocument();
    expect(screen.getByText('3 items.')).toBeInTheDocument();
    const field = screen.getByLabelText('Type the name to confirm:');
    expect(field).toHaveFocus();
    expect(field).toHaveAccessibleDescription('Capitals count.');
    expect(screen.getByText('Docs')).toHaveClass('font-mono');
  });

  it.each([
    [false, false, true, false],
    [true, false, false, false],
    [true, true, true, true],
  ])(
    'matching %s, busy %s: confirm disabled %s, cancel disabled %s, as is Enter in the field',
    (matches, busy, confirmOff, cancelOff) => {
      const onConfirm = vi.fn();
      render(panel({ matches, busy, onConfirm }));
      expect(screen.getByRole('button', { name: 'Delete' })).toHaveProperty('disabled', confirmOff);
      expect(screen.getByRole('button', { name: 'Cancel' })).toHaveProperty('disabled', cancelOff);
      fireEvent.keyDown(screen.getByRole('textbox'), { key: 'Enter' });
      expect(onConfirm).toHaveBeenCalledTimes(confirmOff ? 0 : 1);
    },
  );

  it('hands on the typed text, confirms, cancels and shows a failure as an alert', () => {
    const onTypedChange = vi.fn();
    const onConfirm = vi.fn();
    const onCancel = vi.fn();
    render(panel({ matches: true, error: 'It failed.', onTypedChange, onConfirm, onCancel }));
    fireEvent.change(screen.getByRole('textbox'), { target: { value: 'Docs' } });
    expect(onTypedChange).toHaveBeenCalledWith('Docs');
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(onConfirm).toHaveBeenCalledTimes(1);
    expect(onCancel).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('alert')).toHaveTextContent('It failed.');
  });
});
