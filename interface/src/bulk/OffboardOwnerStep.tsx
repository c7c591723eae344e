import { useId, useMemo, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Checkbox } from '@/components/ui/checkbox';
import { FormFooter } from '@/components/ui/form-footer';
import type { UserDto } from '@/users/types';
import { BulkUserPicker } from './BulkUserPicker';

export interface OffboardOwnerStepProps {
  /** The account being taken out of service, which cannot take over its own libraries. */
  email: string;
  owner: UserDto | null;
  keepShares: boolean;
  busy: boolean;
  /** The owned-library count and the error line, where the step shows them. */
  ownedCount: ReactNode;
  errorLine: ReactNode;
  onOwner: (owner: UserDto) => void;
  onKeepShares: (keep: boolean) => void;
  onNext: () => void;
  onBack: () => void;
}

/** The new owner of the account's libraries, and whether their shares stay. */
export function OffboardOwnerStep({
  email,
  owner,
  keepShares,
  busy,
  ownedCount,
  errorLine,
  onOwner,
  onKeepShares,
  onNext,
  onBack,
}: OffboardOwnerStepProps) {
  const { t } = useTranslation();
  const keepSharesId = useId();
  const exclude = useMemo(() => new Set([email]), [email]);
  return (
    <>
      <div className="space-y-1">
        <h3 className="font-medium">{t('bulk.ownerTitle')}</h3>
        <p className="text-sm text-muted-foreground">{t('bulk.ownerHint')}</p>
      </div>
      {ownedCount}
      <BulkUserPicker selected={owner?.email ?? null} onSelect={onOwner} exclude={exclude} />
      <div className="space-y-1">
        <Checkbox
          id={keepSharesId}
          className="font-medium"
          checked={keepShares}
          onChange={(event) => onKeepShares(event.target.checked)}
        >
          {t('libraries.keepShares')}
        </Checkbox>
        <p className="text-xs text-muted-foreground">{t('libraries.keepSharesHint')}</p>
      </div>
      {errorLine}
      <FormFooter
        submitLabel={t('bulk.next')}
        submitDisabled={busy || owner === null}
        onSubmit={onNext}
        cancelLabel={t('bulk.back')}
        cancelDisabled={busy}
        onCancel={onBack}
      />
    </>
  );
}
