import { forwardRef } from 'react';
import { Check } from 'lucide-react';
import { cn } from '@/lib/cn';
import { ChoiceBox, type ChoiceBoxProps } from './choice-box';

export type CheckboxProps = Omit<ChoiceBoxProps, 'type'>;

/** A checkbox with its label, the whole label its target. */
export const Checkbox = forwardRef<HTMLInputElement, CheckboxProps>(function Checkbox(props, ref) {
  return <ChoiceBox ref={ref} type="checkbox" {...props} />;
});

/** The look of a checkbox for a row whose button carries the choice (aria-pressed); hidden from assistive technology. */
export function CheckMark({ checked }: { checked: boolean }) {
  return (
    <span
      aria-hidden="true"
      className={cn(
        'flex size-4 shrink-0 items-center justify-center rounded-sm border',
        checked ? 'border-primary bg-primary text-primary-foreground' : 'border-muted-foreground bg-background',
      )}
    >
      {checked && <Check strokeWidth={3} className="size-3" />}
    </span>
  );
}
