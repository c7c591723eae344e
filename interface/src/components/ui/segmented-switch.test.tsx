import { fireEvent, render, screen } from '@testing-library/react';
import { Languages } from 'lucide-react';
import { describe, expect, it, vi } from 'vitest';
import { SegmentedSwitch, type SegmentedSwitchProps } from './segmented-switch';

const options = [
  { value: 7, label: '7 days' },
  { value: 30, label: '30 days' },
];

const rendered = (props: Partial<SegmentedSwitchProps<number>> = {}) =>
  render(<SegmentedSwitch label="Range" options={options} value={30} onChange={() => {}} {...props} />);

describe('SegmentedSwitch', () => {
  it('is a named group whose current choice is pressed, in the brand indigo by default', () => {
    rendered();
    expect(screen.getByRole('group', { name: 'Range' })).toBeInTheDocument();
    const [seven, thirty] = screen.getAllByRole('button');
    expect(seven).toHaveAttribute('aria-pressed', 'false');
    expect(thirty).toHaveAttribute('aria-pressed', 'true');
    expect(thirty).toHaveClass('bg-[var(--brand-corporate-soft)]', 'text-brand-corporate');
    expect(seven).toHaveClass('text-muted-foreground');
    expect(seven).not.toHaveClass('bg-[var(--brand-corporate-soft)]');
  });

  it('hands on every press, the current choice too', () => {
    const onChange = vi.fn();
    rendered({ onChange });
    fireEvent.click(screen.getByRole('button', { name: '7 days' }));
    fireEvent.click(screen.getByRole('button', { name: '30 days' }));
    expect(onChange.mock.calls).toEqual([[7], [30]]);
  });

  it('in the theme colours, with an icon and a longer name as tooltip and for screen readers', () => {
    const { container } = render(
      <SegmentedSwitch
        label="Language"
        icon={Languages}
        size="small"
        pressedColours="theme"
        className="ml-2"
        options={[
          { value: 'en', label: 'EN', description: 'English' },
          { value: 'hu', label: 'HU', description: 'Magyar' },
        ]}
        value="hu"
        onChange={() => {}}
      />,
    );
    expect(screen.getByRole('group', { name: 'Language' })).toHaveClass('ml-2');
    expect(container.querySelector('svg')).toHaveAttribute('aria-hidden', 'true');
    const [en, hu] = screen.getAllByRole('button');
    expect(hu).toHaveTextContent('HU — Magyar');
    expect(screen.getByText('— Magyar')).toHaveClass('sr-only');
    expect(hu).toHaveAttribute('title', 'Magyar');
    expect(hu).toHaveClass('bg-primary', 'text-primary-foreground', 'text-xs');
    expect(en).not.toHaveClass('bg-primary');
  });
});
