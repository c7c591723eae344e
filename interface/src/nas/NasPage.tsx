import { useEffect, useState } from 'react';
import { LoaderCircle } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { InlineError } from '@/components/ui/inline-error';
import { NasBrowser } from './browser/NasBrowser';
import { NasConnectionForm } from './NasConnectionForm';
import { NasIntroCard } from './NasIntroCard';
import { NasSignInCard } from './NasSignInCard';
import { NasSummaryCard } from './NasSummaryCard';
import { useNasStore } from './store';

/** The NAS tab: set-up, the stored connection and its switch, sign-in, and the browser while connected. */
export function NasPage() {
  const { t } = useTranslation();
  const status = useNasStore((state) => state.status);
  const loading = useNasStore((state) => state.loading);
  const error = useNasStore((state) => state.error);
  const refresh = useNasStore((state) => state.refresh);
  const setEnabled = useNasStore((state) => state.setEnabled);
  const [editing, setEditing] = useState(false);
  const [confirmingDelete, setConfirmingDelete] = useState(false);

  useEffect(() => {
    void refresh();
  }, [refresh]);

  if (status === null) {
    return (
      <Card>
        <CardContent className="pt-6">
          {loading || error === null ? (
            <p role="status" className="flex items-center gap-2 text-sm text-muted-foreground">
              <LoaderCircle aria-hidden="true" className="size-4 animate-spin" />
              {t('nas.loading')}
            </p>
          ) : (
            <InlineError form="box" message={error} />
          )}
        </CardContent>
      </Card>
    );
  }

  const { connection } = status;
  if (connection === null) {
    return (
      <>
        <NasIntroCard />
        {/* A first save switches the module on at once. */}
        <NasConnectionForm hasPassword={false} onSaved={() => void setEnabled(true)} />
      </>
    );
  }

  if (editing) {
    return (
      <NasConnectionForm
        initial={connection}
        hasPassword={status.hasPassword}
        onSaved={() => setEditing(false)}
        onCancel={() => setEditing(false)}
      />
    );
  }

  return (
    <>
      <NasSummaryCard
        connection={connection}
        connected={status.connected}
        confirmingDelete={confirmingDelete}
        onConfirmingDeleteChange={setConfirmingDelete}
        onEdit={() => setEditing(true)}
      />
      {!connection.enabled ? (
        <Card>
          <CardContent className="pt-6 text-sm text-muted-foreground">{t('nas.disabledBody')}</CardContent>
        </Card>
      ) : status.connected ? (
        <Card>
          <CardContent className="pt-6">
            <NasBrowser rootLabel={connection.showRootLabel ? connection.remotePath : null} />
          </CardContent>
        </Card>
      ) : (
        <NasSignInCard hasPassword={status.hasPassword} />
      )}
    </>
  );
}
