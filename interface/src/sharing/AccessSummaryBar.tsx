import { useTranslation } from 'react-i18next';
import { cn } from '@/lib/cn';
import { toneSegments } from './access';
import { TONE_FILL, type Tone } from './tones';

const SUMMARY_KEYS: Readonly<Record<Tone, string>> = {
  full: 'access.summaryFull',
  readOnly: 'access.summaryReadOnly',
  none: 'access.summaryNone',
  unknown: 'access.summaryUnknown',
};

export interface AccessSummaryBarProps {
  tones: readonly Tone[];
  active: Tone | null;
  onToggle: (tone: Tone) => void;
}

export function AccessSummaryBar({ tones, active, onToggle }: AccessSummaryBarProps) {
  const { t } = useTranslation();
  const segments = toneSegments(tones);
  if (segments.length === 0) return null;
  return (
    <div className="space-y-2">
      <div aria-hidden="true" className="flex h-1.5 w-full overflow-hidden rounded-full bg-muted">
        {segments.map((segment) => (
          <span key={segment.tone} className={TONE_FILL[segment.tone]} style={{ width: `${segment.percent}%` }} />
        ))}
      </div>
      <div className="flex flex-wrap gap-3 text-xs">
        {segments.map((segment) => (
          <button
            key={segment.tone}
            type="button"
            aria-pressed={active === segment.tone}
            className={cn(
              'inline-flex items-center gap-1.5 rounded px-1.5 py-0.5 hover:bg-muted',
              active === segment.tone && 'font-bold',
            )}
            onClick={() => onToggle(segment.tone)}
          >
            <span aria-hidden="true" className={cn('size-2 rounded-full', TONE_FILL[segment.tone])} />
            {segment.count} {t(SUMMARY_KEYS[segment.tone])}
          </button>
        ))}
      </div>
    </div>
  );
}
