import { focusInView } from '@/lib/focus-in-view';
import { FormField, fieldHintId } from './form-field';
import { Input } from './input';

export interface TypedConfirmFieldProps {
  id: string;
  /** The prompt that says what is to be typed. */
  label: string;
  /** The text to be typed, shown under the prompt, where the page shows it. */
  expected?: string;
  /** The rule the typed text is held to, one line under the field that describes it. */
  rule: string;
  value: string;
  onChange: (value: string) => void;
  numeric?: boolean;
  disabled?: boolean;
  /** Enter in the field does this (the panel's confirm, once the typed text matches). */
  onEnter?: () => void;
}

/**
 * The field in which a permanent step is confirmed by typing what it concerns. Whether the typed
 * text confirms is the caller's rule: some compare it exactly, some trimmed or without case.
 */
export function TypedConfirmField({
  id,
  label,
  expected,
  rule,
  value,
  onChange,
  numeric,
  disabled,
  onEnter,
}: TypedConfirmFieldProps) {
  return (
    <FormField id={id} label={label} hint={rule}>
      {expected !== undefined && <div className="font-mono text-sm font-semibold">{expected}</div>}
      <Input
        id={id}
        ref={focusInView}
        aria-describedby={fieldHintId(id)}
        autoComplete="off"
        spellCheck={false}
        inputMode={numeric ? 'numeric' : undefined}
        disabled={disabled}
        value={value}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={(event) => {
          if (event.key !== 'Enter' || onEnter === undefined) return;
          event.preventDefault();
          onEnter();
        }}
      />
    </FormField>
  );
}
