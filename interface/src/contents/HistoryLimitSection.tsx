import { RotateCcwClock } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Input } from '@/components/ui/input';
import { Radio } from '@/components/ui/radio';
import { historyLimitDirty, historyLimitLabel } from './history';
import type { HistoryChoice } from './types';
import { useHistoryLimit } from './useHistoryLimit';

export interface HistoryLimitSectionProps {
  repoId: string;
  disabled: boolean;
  /** True when a save starts, false when it ends. */
  onBusyChange: (busy: boolean) => void;
}

const CHOICES: readonly HistoryChoice[] = ['keepAll', 'keepNone', 'keepDays'];

export function HistoryLimitSection({ repoId, disabled, onBusyChange }: HistoryLimitSectionProps) {
  const { t } = useTranslation();
  const history = useHistoryLimit(repoId, onBusyChange);
  const label = historyLimitLabel(history.stored);
  const blocked = disabled || history.loading;

  return (
    <section className="space-y-3">
      <h2 className="text-base font-semibold">{t('historyLimit.title')}</h2>
      <p className="flex items-center gap-2 text-sm">
        <RotateCcwClock className="size-4 text-muted-foreground" aria-hidden="true" />
        <span>
          {t('historyLimit.current')} <span className="font-medium">{t(label.key, { count: label.count })}</span>
        </span>
      </p>
      {history.error !== null && <p className="text-sm text-destructive">{history.error}</p>}
      {history.loading && <p className="text-sm text-muted-foreground">{t('contents.loading')}</p>}
      <div className="space-y-2 text-sm">
        {CHOICES.map((choice) => (
          // The days field stands beside its button, not in its label: inside it, its name would be read
          // into the button's.
          <div key={choice} className="flex items-center gap-2">
            <Radio
              name={`history-${repoId}`}
              checked={history.choice === choice}
              disabled={blocked}
              onChange={() => history.setChoice(choice)}
            >
              <span>{t(`historyLimit.${choice}`)}</span>
            </Radio>
            {choice === 'keepDays' && (
              <Input
                className="h-8 w-28"
                inputMode="numeric"
                aria-label={t('historyLimit.keepDays')}
                value={history.daysText}
                disabled={blocked || history.choice !== 'keepDays'}
                onChange={(event) => history.setDaysText(event.target.value)}
              />
            )}
          </div>
        ))}
      </div>
      {historyLimitDirty(history.stored, history.choice, history.daysText) && (
        <p className="text-sm text-status-warning">{t('historyLimit.unsavedChange')}</p>
      )}
      <Button disabled={blocked || history.choice === null} onClick={() => void history.save()}>
        {t('historyLimit.save')}
      </Button>
    </section>
  );
}
