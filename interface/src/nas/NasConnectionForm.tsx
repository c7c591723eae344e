import { useId, useState, type FormEvent } from 'react';
import { HardDrive } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { CancelButton } from '@/components/ui/cancel-button';
import { Checkbox } from '@/components/ui/checkbox';
import { FormCard } from '@/components/ui/form-card';
import { FormField, fieldHintId } from '@/components/ui/form-field';
import { InlineError } from '@/components/ui/inline-error';
import { Input } from '@/components/ui/input';
import { NasTestResult } from './NasTestResult';
import { useNasStore } from './store';
import { isTailscaleAddress } from './tailscale';
import type { NasConnectionDto, NasConnectionInputDto } from './types';

export const DEFAULT_DSM_PORT = '5001';

export interface NasConnectionFormProps {
  initial?: NasConnectionDto;
  hasPassword: boolean;
  onSaved?: () => void;
  onCancel?: () => void;
}

/** The settings of the one NAS connection, with a test of the values as typed. */
export function NasConnectionForm({ initial, hasPassword, onSaved, onCancel }: NasConnectionFormProps) {
  const { t } = useTranslation();
  const id = useId();
  const loading = useNasStore((state) => state.loading);
  const error = useNasStore((state) => state.error);
  const testRunning = useNasStore((state) => state.testPhase.kind === 'running');
  const save = useNasStore((state) => state.save);
  const test = useNasStore((state) => state.test);
  const [host, setHost] = useState(initial?.tailscaleHost ?? '');
  const [port, setPort] = useState(initial ? String(initial.port) : DEFAULT_DSM_PORT);
  const [username, setUsername] = useState(initial?.username ?? '');
  const [password, setPassword] = useState('');
  const [remotePath, setRemotePath] = useState(initial?.remotePath ?? '');
  const [showRootLabel, setShowRootLabel] = useState(initial?.showRootLabel ?? false);

  // The native side checks the values; an empty port goes as 0 and is refused there.
  const input = (): NasConnectionInputDto => ({
    tailscaleHost: host.trim(),
    port: Number(port),
    username: username.trim(),
    remotePath: remotePath.trim(),
    showRootLabel,
  });
  const typedPassword = password === '' ? null : password;

  const submit = async (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    const saving = save(input(), typedPassword);
    setPassword('');
    if (await saving) onSaved?.();
  };

  const field = (name: string) => `${id}-${name}`;
  const describedBy = (name: string) => fieldHintId(field(name));

  return (
    <FormCard icon={HardDrive} title={t(initial ? 'nas.editTitle' : 'nas.setupTitle')}>
      <form className="space-y-4" onSubmit={(event) => void submit(event)}>
        <FormField
          id={field('host')}
          label={t('nas.host')}
          hint={t('nas.hostHint')}
          notice={isTailscaleAddress(host) && <p className="text-xs text-status-info">{t('nas.hostTailscaleIp')}</p>}
        >
          <Input
            id={field('host')}
            required
            placeholder={t('nas.hostPlaceholder')}
            value={host}
            aria-describedby={describedBy('host')}
            onChange={(event) => setHost(event.target.value)}
          />
        </FormField>
        <FormField id={field('port')} label={t('nas.port')} hint={t('nas.portHint')}>
          <Input
            id={field('port')}
            type="number"
            required
            min={1}
            max={65535}
            className="max-w-32"
            value={port}
            aria-describedby={describedBy('port')}
            onChange={(event) => setPort(event.target.value)}
          />
        </FormField>
        <FormField id={field('username')} label={t('nas.username')}>
          <Input
            id={field('username')}
            required
            placeholder={t('nas.usernamePlaceholder')}
            value={username}
            onChange={(event) => setUsername(event.target.value)}
          />
        </FormField>
        <FormField
          id={field('password')}
          label={t('nas.password')}
          hint={t(hasPassword ? 'nas.passwordKeepHint' : 'nas.passwordHint')}
        >
          <Input
            id={field('password')}
            type="password"
            autoComplete="off"
            required={!hasPassword}
            placeholder={hasPassword ? '••••••••' : undefined}
            value={password}
            aria-describedby={describedBy('password')}
            onChange={(event) => setPassword(event.target.value)}
          />
        </FormField>
        <FormField id={field('remotePath')} label={t('nas.remotePath')} hint={t('nas.remotePathHint')}>
          <Input
            id={field('remotePath')}
            required
            placeholder={t('nas.remotePathPlaceholder')}
            value={remotePath}
            aria-describedby={describedBy('remotePath')}
            onChange={(event) => setRemotePath(event.target.value)}
          />
        </FormField>
        <div className="space-y-1">
          <Checkbox
            className="font-medium"
            checked={showRootLabel}
            aria-describedby={describedBy('showRootLabel')}
            onChange={(event) => setShowRootLabel(event.target.checked)}
          >
            {t('nas.showRootLabel')}
          </Checkbox>
          <p id={describedBy('showRootLabel')} className="pl-6 text-xs text-muted-foreground">
            {t('nas.showRootLabelHint')}
          </p>
        </div>
        {error !== null && <InlineError form="box" message={error} />}
        <div className="flex flex-wrap gap-2">
          <Button type="submit" disabled={loading}>
            {t('nas.save')}
          </Button>
          <Button
            type="button"
            variant="outline"
            disabled={loading || testRunning}
            onClick={() => void test(input(), typedPassword)}
          >
            {t('nas.test')}
          </Button>
          {onCancel && <CancelButton onCancel={onCancel}>{t('nas.cancel')}</CancelButton>}
        </div>
      </form>
      <NasTestResult />
    </FormCard>
  );
}
