import type { LucideIcon } from 'lucide-react';
import { cva } from 'class-variance-authority';
import { cn } from '@/lib/cn';

export interface SegmentedOption<T extends string | number> {
  value: T;
  label: string;
  /** A longer name: the button's tooltip, and read after the label by screen readers. */
  description?: string;
}

const segmentVariants = cva(
  'rounded font-medium transition-colors focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
  {
    variants: {
      size: { default: 'px-3 py-1.5 text-sm', small: 'px-2 py-0.5 text-xs' },
      pressed: { true: '', false: 'text-muted-foreground hover:bg-muted' },
      pressedColours: { brand: '', theme: '' },
    },
    compoundVariants: [
      // The brand indigo stays the same whatever the theme's primary colour.
      { pressed: true, pressedColours: 'brand', className: 'bg-[var(--brand-corporate-soft)] text-brand-corporate' },
      { pressed: true, pressedColours: 'theme', className: 'bg-primary text-primary-foreground' },
    ],
  },
);

export interface SegmentedSwitchProps<T extends string | number> {
  /** The group's name for assistive technology. */
  label: string;
  options: ReadonlyArray<SegmentedOption<T>>;
  value: T;
  /** Called on every press, also of the current choice. */
  onChange: (value: T) => void;
  /** A decorative icon before the buttons. */
  icon?: LucideIcon;
  size?: 'default' | 'small';
  /** The current choice in the brand indigo, or in the theme's primary colours. */
  pressedColours?: 'brand' | 'theme';
  className?: string;
}

/** A row of buttons of which one, the current choice, is shown pressed. */
export function SegmentedSwitch<T extends string | number>({
  label,
  options,
  value,
  onChange,
  icon: Icon,
  size = 'default',
  pressedColours = 'brand',
  className,
}: SegmentedSwitchProps<T>) {
  return (
    <div
      role="group"
      aria-label={label}
      className={cn('inline-flex items-center gap-0.5 rounded-md border border-input bg-background p-0.5', className)}
    >
      {Icon && <Icon aria-hidden="true" className="mx-1 size-4 text-muted-foreground" />}
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          title={option.description}
          aria-pressed={option.value === value}
          onClick={() => onChange(option.value)}
          className={segmentVariants({ size, pressed: option.value === value, pressedColours })}
        >
          {option.label}
          {option.description !== undefined && <span className="sr-only"> — {option.description}</span>}
        </button>
      ))}
    </div>
  );
}
