import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { CodeField, codeEntered } from './code-field';

describe('CodeField', () => {
  it('asks for digits, offers the one-time code, is monospaced, focused, and described by its hint', () => {
    const onChange = vi.fn();
    render(<CodeField id="otp" label="Code" hint="Six digits." value="" onChange={onChange} required />);
    const field = screen.getByLabelText('Code');
    expect(field).toHaveFocus();
    expect(field).toBeRequired();
    expect(field).toHaveAttribute('inputmode', 'numeric');
    expect(field).toHaveAttribute('autocomplete', 'one-time-code');
    expect(field).toHaveClass('font-mono');
    expect(field).not.toHaveAttribute('aria-invalid');
    expect(field).toHaveAccessibleDescription('Six digits.');
    // Any text goes on as typed: the field checks neither length nor digits, and any text is a code.
    fireEvent.change(field, { target: { value: ' 12a ' } });
    expect(onChange).toHaveBeenCalledWith(' 12a ');
    expect([codeEntered(''), codeEntered(' '), codeEntered(' 12a ')]).toEqual([false, true, true]);
  });

  it('holds its action beside it and is marked invalid by a failure, shown between the field and the hint', () => {
    render(
      <CodeField
        id="otp"
        label="Code"
        hint="Six digits."
        value=""
        onChange={() => {}}
        error="Wrong code."
        action={<button type="button">Send</button>}
      />,
    );
    const field = screen.getByLabelText('Code');
    expect(field.parentElement).toContainElement(screen.getByRole('button', { name: 'Send' }));
    expect(field).toHaveAttribute('aria-invalid', 'true');
    expect(field).toHaveClass('border-destructive');
    expect(field).toHaveAccessibleDescription('Wrong code. Six digits.');
    const alert = screen.getByRole('alert');
    expect(alert).toHaveTextContent('Wrong code.');
    expect(alert.compareDocumentPosition(screen.getByText('Six digits.'))).toBe(Node.DOCUMENT_POSITION_FOLLOWING);
  });

  it('takes the focus back each time a refused code has been emptied from it', () => {
    const field = (value: string, error?: string) => (
      <>
        <CodeField id="otp" label="Code" hint="Six digits." value={value} onChange={() => {}} error={error} />
        <button type="submit">Send</button>
      </>
    );
    const { rerender } = render(field('123456'));
    const send = screen.getByRole('button', { name: 'Send' });
    // The same refusal twice: the second one changes no text, only empties the field again.
    for (const code of ['123456', '654321']) {
      rerender(field(code, code === '123456' ? undefined : 'Wrong code.'));
      send.focus();
      rerender(field(code, 'Wrong code.'));
      expect(send).toHaveFocus();
      rerender(field('', 'Wrong code.'));
      expect(screen.getByLabelText('Code')).toHaveFocus();
    }
  });
});
