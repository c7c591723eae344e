import { HardDrive, Pencil, Power, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { InlineError } from '@/components/ui/inline-error';
import { StatusPill } from '@/components/ui/status-pill';
import { useNasStore } from './store';
import type { NasConnectionDto } from './types';

export interface NasSummaryCardProps {
  connection: NasConnectionDto;
  connected: boolean;
  confirmingDelete: boolean;
  onConfirmingDeleteChange: (confirming: boolean) => void;
  onEdit: () => void;
}

/** The stored connection, its state, and the switch, edit, disconnect and delete controls. */
export function NasSummaryCard({
  connection,
  connected,
  confirmingDelete,
  onConfirmingDeleteChange,
  onEdit,
}: NasSummaryCardProps) {
  const { t } = useTranslation();
  const loading = useNasStore((state) => state.loading);
  const error = useNasStore((state) => state.error);
  const setEnabled = useNasStore((state) => state.setEnabled);
  const disconnect = useNasStore((state) => state.disconnect);
  const remove = useNasStore((state) => state.remove);
  const { enabled } = connection;

  return (
    <Card>
      <CardContent className="space-y-4 pt-6">
        <div className="flex items-start justify-between gap-4">
          <div className="min-w-0">
            <h2 className="flex items-center gap-2 text-lg font-semibold">
              <HardDrive aria-hidden="true" className="size-5 shrink-0" />
              <span className="truncate">{connection.tailscaleHost}</span>
            </h2>
            <p className="truncate font-mono text-xs text-muted-foreground">
              {connection.username} · {t('nas.portLabel', { port: connection.port })} · {connection.remotePath}
            </p>
          </div>
          <div className="flex shrink-0 items-center gap-2">
            <StatusPill status={enabled ? 'active' : 'offline'}>
              {t(enabled ? 'nas.enabled' : 'nas.disabled')}
            </StatusPill>
            {connected && (
              <StatusPill status="online" pulse>
                {t('nas.connected')}
              </StatusPill>
            )}
          </div>
        </div>
        {error !== null && <InlineError form="box" message={error} />}
        <div className="flex flex-wrap gap-2">
          <Button
            type="button"
            size="sm"
            variant={enabled ? 'outline' : 'default'}
            disabled={loading}
            onClick={() => void setEnabled(!enabled)}
          >
            <Power aria-hidden="true" className="size-4" />
            {t(enabled ? 'nas.disable' : 'nas.enable')}
          </Button>
          <Button type="button" size="sm" variant="outline" disabled={loading} onClick={onEdit}>
            <Pencil aria-hidden="true" className="size-4" />
            {t('nas.edit')}
          </Button>
          {connected && (
            <Button type="button" size="sm" variant="outline" onClick={() => void disconnect()}>
              {t('nas.disconnect')}
            </Button>
          )}
          {confirmingDelete ? (
            <>
              <Button
                type="button"
                size="sm"
                variant="destructive"
                disabled={loading}
                onClick={() => {
                  onConfirmingDeleteChange(false);
                  void remove();
                }}
              >
                {t('nas.deleteConfirm')}
              </Button>
              <Button type="button" size="sm" variant="ghost" onClick={() => onConfirmingDeleteChange(false)}>
                {t('nas.cancel')}
              </Button>
            </>
          ) : (
            <Button
              type="button"
              size="sm"
              variant="outline"
              disabled={loading}
              onClick={() => onConfirmingDeleteChange(true)}
            >
              <Trash2 aria-hidden="true" className="size-4" />
              {t('nas.delete')}
            </Button>
          )}
        </div>
      </CardContent>
    </Card>
  );
}
