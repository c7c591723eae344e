import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { TypedConfirmField } from './typed-confirm-field';

describe('TypedConfirmField', () => {
  it('is named by its prompt, described by its rule, shows what to type, takes the focus and hands on the text as typed', () => {
    const onChange = vi.fn();
    render(
      <TypedConfirmField
        id="f"
        label="Type the name:"
        expected="Docs"
        rule="Capitals count."
        value=""
        onChange={onChange}
      />,
    );
    const field = screen.getByLabelText('Type the name:');
    expect(field).toHaveFocus();
    expect(field).toHaveAccessibleDescription('Capitals count.');
    // The rule stands under the field, where it is read after what is typed.
    expect(field.compareDocumentPosition(screen.getByText('Capitals count.'))).toBe(Node.DOCUMENT_POSITION_FOLLOWING);
    expect(screen.getByText('Docs')).toHaveClass('font-mono');
    expect(field).toHaveAttribute('autocomplete', 'off');
    expect(field).toHaveAttribute('spellcheck', 'false');
    expect(field).not.toHaveAttribute('inputmode');
    fireEvent.change(field, { target: { value: ' docs ' } });
    expect(onChange).toHaveBeenCalledWith(' docs ');
  });

  it('asks for digits when numeric, and can be disabled', () => {
    render(
      <TypedConfirmField id="f" label="Count:" rule="Digits only." value="" onChange={() => {}} numeric disabled />,
    );
    const field = screen.getByLabelText('Count:');
    expect(field).toHaveAttribute('inputmode', 'numeric');
    expect(field).toBeDisabled();
  });
});
