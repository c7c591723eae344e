import { useId } from 'react';
import { useTranslation } from 'react-i18next';
import { shownAddressOf, typedAddressMatches, type NamedAccount } from '@/lib/identity';
import { TypedConfirmField } from './typed-confirm-field';

export interface AccountConfirmFieldsProps {
  user: NamedAccount;
  /** The prompt when the account is known by its email, and when it is known by another address. */
  promptKeys: { email: string; identifier: string };
  value: string;
  onChange: (value: string) => void;
  disabled?: boolean;
  /** Enter in the field does this (the panel's confirm, once the typed address matches). */
  onEnter?: () => void;
}

/**
 * Who the account is, and the field in which its login identifier is typed to confirm. The line under
 * the field states the rule of `typedAddressMatches`, which the callers hold the typed text to.
 */
export function AccountConfirmFields({
  user,
  promptKeys,
  value,
  onChange,
  disabled,
  onEnter,
}: AccountConfirmFieldsProps) {
  const { t } = useTranslation();
  const id = useId();
  const address = shownAddressOf(user);
  const knownByEmail = address === user.email;
  // Warned off the shown address only where typing it would fail: one that differs from the
  // identifier by capitals alone passes the check.
  const emailAlsoPasses = typedAddressMatches(address, user.email);
  return (
    <div className="space-y-3">
      <dl className="grid grid-cols-[auto_1fr] gap-x-4 gap-y-1 text-sm">
        {!knownByEmail && (
          <>
            <dt className="text-muted-foreground">{t('users.realEmail')}</dt>
            <dd className="break-all font-mono">{address}</dd>
          </>
        )}
        <dt className="text-muted-foreground">{t('users.loginIdentifier')}</dt>
        <dd className="break-all font-mono">{user.email}</dd>
      </dl>
      <TypedConfirmField
        id={id}
        label={t(knownByEmail ? promptKeys.email : promptKeys.identifier)}
        rule={t(emailAlsoPasses ? 'users.confirmRuleIdentifier' : 'users.confirmRuleNotEmail')}
        value={value}
        onChange={onChange}
        disabled={disabled}
        onEnter={onEnter}
      />
    </div>
  );
}
