import type { LucideIcon } from 'lucide-react';
import { cn } from '@/lib/cn';
import { DESTRUCTIVE } from '@/lib/focus-return';
import { Button } from './button';

export interface IconButtonProps {
  label: string;
  icon: LucideIcon;
  onClick?: () => void;
  disabled?: boolean;
  destructive?: boolean;
  /** The id of the element showing what the button acts on (its row's name), read after its name. */
  describedBy?: string;
  /** Disabled, it keeps its focus and refuses presses (see `Button`). */
  keepsFocus?: boolean;
}

/** A button shown by its icon alone, at the one icon size of every area; its label names it and is its tooltip. */
export function IconButton({
  label,
  icon: Icon,
  onClick,
  disabled,
  destructive = false,
  describedBy,
  keepsFocus,
}: IconButtonProps) {
  return (
    <Button
      type="button"
      variant="ghost"
      size="icon"
      aria-label={label}
      aria-describedby={describedBy}
      title={label}
      onClick={onClick}
      disabled={disabled}
      keepsFocus={keepsFocus}
      {...(destructive && { [DESTRUCTIVE]: '' })}
      className={cn(destructive && 'text-destructive hover:bg-destructive/10')}
    >
      <Icon className="size-4" aria-hidden="true" />
    </Button>
  );
}
