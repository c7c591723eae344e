import { forwardRef, type InputHTMLAttributes, type ReactNode } from 'react';
import { Check } from 'lucide-react';
import { cn } from '@/lib/cn';

// The box and the ring stand out at least 3:1 from the ground around them, and the primary colour marks the choice.
const boxClasses = {
  checkbox: 'rounded-sm',
  radio: 'rounded-full checked:shadow-[inset_0_0_0_3px_hsl(var(--background))]',
} as const;

export interface ChoiceBoxProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'type' | 'children'> {
  type: keyof typeof boxClasses;
  /** The label's text and whatever stands with it; the whole of it toggles the box. */
  children: ReactNode;
}

/**
 * A checkbox or radio button of 16 px with its label, the box on the label's first line. A
 * caller's class goes to the label, so a row holding a taller field beside its text can centre it.
 */
export const ChoiceBox = forwardRef<HTMLInputElement, ChoiceBoxProps>(function ChoiceBox(
  { type, className, children, ...props },
  ref,
) {
  return (
    <label className={cn('flex cursor-pointer items-start gap-2 text-sm has-[:disabled]:cursor-default', className)}>
      <span className="relative flex h-5 shrink-0 items-center">
        <input
          ref={ref}
          type={type}
          className={cn(
            'peer size-4 cursor-pointer appearance-none border border-muted-foreground bg-background checked:border-primary checked:bg-primary focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-offset-2 disabled:cursor-default disabled:opacity-50',
            boxClasses[type],
          )}
          {...props}
        />
        {type === 'checkbox' && (
          <Check
            aria-hidden="true"
            strokeWidth={3}
            className="pointer-events-none absolute left-0.5 hidden size-3 text-primary-foreground peer-checked:block"
          />
        )}
      </span>
      {children}
    </label>
  );
});
