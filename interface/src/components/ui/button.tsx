import { forwardRef, type ButtonHTMLAttributes, type MouseEvent } from 'react';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from '@/lib/cn';

export const buttonVariants = cva(
  'inline-flex items-center justify-center gap-2 whitespace-nowrap rounded-md text-sm font-medium transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:pointer-events-none disabled:opacity-50',
  {
    variants: {
      variant: {
        default: 'bg-primary text-primary-foreground hover:opacity-90',
        destructive: 'bg-destructive text-destructive-foreground hover:opacity-90',
        outline: 'border border-input bg-background hover:bg-muted',
        ghost: 'hover:bg-muted',
      },
      size: {
        default: 'h-10 px-4 py-2',
        sm: 'h-9 rounded-md px-3',
        icon: 'size-9 rounded-md',
      },
    },
    defaultVariants: { variant: 'default', size: 'default' },
  },
);

// The disabled look of a button that keeps its focus, as a disabled one's.
const REFUSING = 'aria-disabled:cursor-default aria-disabled:opacity-50';

export interface ButtonProps extends ButtonHTMLAttributes<HTMLButtonElement>, VariantProps<typeof buttonVariants> {
  /**
   * Disabled, it keeps the focus it holds and stays in the tab order: it refuses presses and tells
   * screen readers it is disabled. For a button whose own press disables it while its work runs
   * (a check, a save dialog): a disabled element drops the focus to the page's body.
   */
  keepsFocus?: boolean;
}

// No default type: pages choose "button" or "submit" where a form is involved.
export const Button = forwardRef<HTMLButtonElement, ButtonProps>(function Button(
  { className, variant, size, keepsFocus = false, disabled, onClick, ...props },
  ref,
) {
  const refusing = keepsFocus && disabled === true;
  const press = (event: MouseEvent<HTMLButtonElement>) => {
    // A submit button refusing its press must not submit its form either.
    if (refusing) event.preventDefault();
    else onClick?.(event);
  };
  return (
    <button
      ref={ref}
      className={cn(buttonVariants({ variant, size }), keepsFocus && REFUSING, className)}
      disabled={keepsFocus ? undefined : disabled}
      aria-disabled={refusing || undefined}
      onClick={press}
      {...props}
    />
  );
});
