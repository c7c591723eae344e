import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { CodeField } from './code-field';

describe('CodeField', () => {
  it('asks for digits, offers the one-time code, is monospaced, focused, and described by its hint', () => {
    const onChange = vi.fn();
    render(<CodeField id="otp" label="Code" hint="Six digits." value="" onChange={onChange} required />);
    const field = screen.getByLabelText('Code');
    expect(field).toHaveFocus();
    expect(field).toBeRequired();
    expect(field).toHaveAttribute('inputmode', 'numeric');
    expect(field).toHaveAttribute('autocomplete', 'one-time-code');
    expect(field).toHaveClass('font-mono', 'w-full');
    expect(field).toHaveAccessibleDescription('Six digits.');
    // Any text goes on as typed: the field checks neither length nor digits.
    fireEvent.change(field, { target: { value: ' 12a ' } });
    expect(onChange).toHaveBeenCalledWith(' 12a ');
  });

  it('keeps to a code width beside its action, with a failure between the field and the hint', () => {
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
    expect(field).toHaveClass('max-w-48');
    expect(field.parentElement).toContainElement(screen.getByRole('button', { name: 'Send' }));
    const alert = screen.getByRole('alert');
    expect(alert).toHaveTextContent('Wrong code.');
    expect(alert.compareDocumentPosition(screen.getByText('Six digits.'))).toBe(Node.DOCUMENT_POSITION_FOLLOWING);
  });
});
