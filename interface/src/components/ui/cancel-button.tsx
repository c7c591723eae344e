import { useRef } from 'react';
import { Button, type ButtonProps } from './button';
import { useEscapeCloses } from './escape-closes';

// Escape closes the form the button ends, or else the named panel around it.
const ESCAPE_SCOPE = 'form, [role="group"], [role="region"], section[aria-label]';

export interface CancelButtonProps extends Omit<ButtonProps, 'type' | 'onClick'> {
  onCancel: () => void;
}

/**
 * A form's or panel's Cancel, which Escape anywhere in that form or panel presses too, unless it is
 * disabled; once the user typed or picked something there, the first Escape only brings the focus here.
 */
export function CancelButton({ onCancel, variant = 'ghost', disabled = false, ...props }: CancelButtonProps) {
  const button = useRef<HTMLButtonElement>(null);
  useEscapeCloses(
    () => button.current?.closest<HTMLElement>(ESCAPE_SCOPE),
    onCancel,
    !disabled,
    () => button.current,
  );
  return <Button ref={button} type="button" variant={variant} disabled={disabled} onClick={onCancel} {...props} />;
}
