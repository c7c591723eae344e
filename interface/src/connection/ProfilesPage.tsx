import { useCallback, useEffect, useState } from 'react';
import { Plus, Server, Trash2 } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { ConfirmPanel } from '@/components/ui/confirm-panel';
import { brandTileClasses } from '@/components/ui/icon-tile';
import { PageTitle } from '@/components/ui/page-title';
import { InlineError } from '@/components/ui/inline-error';
import { LoadingStatus } from '@/components/ui/loading-status';
import { notify } from '@/feedback/store';
import { errorMessage } from '@/ipc/errors';
import { useCommandRun } from '@/ipc/useCommandRun';
import { createProfile, deleteProfile, listProfiles, updateProfile } from './commands';
import { ProfileCard } from './ProfileCard';
import { focusKeyOf } from '@/lib/focus-return';
import { ProfileForm } from './ProfileForm';
import { useSessionStore } from './store';
import type { Profile, ProfileInput } from './types';

type FormState = { kind: 'closed' } | { kind: 'new' } | { kind: 'edit'; profile: Profile };

/** The stored connections: add, edit, delete, and start a connection. */
export function ProfilesPage() {
  const { t } = useTranslation();
  const connect = useSessionStore((state) => state.connect);
  const [profiles, setProfiles] = useState<Profile[] | null>(null);
  const [form, setForm] = useState<FormState>({ kind: 'closed' });
  const [loadError, setLoadError] = useState<string | null>(null);
  const [connectingId, setConnectingId] = useState<string | null>(null);
  const [confirmingDelete, setConfirmingDelete] = useState<Profile | null>(null);
  const deletion = useCommandRun();
  const pageError = loadError ?? deletion.error;

  // A successful load leaves an earlier failure in view: it may be a failed delete.
  const load = useCallback(async () => {
    try {
      setProfiles(await listProfiles());
    } catch (failure) {
      setLoadError(errorMessage(failure));
    }
  }, []);

  useEffect(() => {
    void load();
  }, [load]);

  const save = async (input: ProfileInput) => {
    if (form.kind === 'edit') await updateProfile(form.profile.id, input);
    else await createProfile(input);
    setForm({ kind: 'closed' });
    void load();
    notify(t('feedback.profileSaved'));
  };

  const startConnect = async (profileId: string) => {
    setConnectingId(profileId);
    await connect(profileId);
    setConnectingId(null);
  };

  const confirmDelete = async (profile: Profile) => {
    setLoadError(null);
    await deletion.run(async () => {
      await deleteProfile(profile.id);
      void load();
      notify(t('feedback.profileDeleted', { name: profile.name }));
    });
    setConfirmingDelete(null);
  };

  if (form.kind !== 'closed') {
    return (
      <div className="mx-auto max-w-md">
        <ProfileForm
          initial={form.kind === 'edit' ? form.profile : undefined}
          onSubmit={save}
          onCancel={() => setForm({ kind: 'closed' })}
        />
      </div>
    );
  }

  return (
    <div className="space-y-4">
      <PageTitle icon={Server} tileClassName={brandTileClasses} title={t('profiles.heading')}>
        <Button type="button" onClick={() => setForm({ kind: 'new' })}>
          <Plus aria-hidden="true" className="size-4" />
          {t('profiles.add')}
        </Button>
      </PageTitle>
      {pageError !== null && <InlineError message={pageError} />}
      {profiles === null ? (
        pageError === null && <LoadingCards label={t('profiles.loading')} />
      ) : profiles.length === 0 ? (
        <Card>
          <CardContent className="flex items-center gap-3 pt-6 text-sm text-muted-foreground">
            <Server aria-hidden="true" className="size-5" />
            {t('profiles.empty')}
          </CardContent>
        </Card>
      ) : (
        <ul className="space-y-3" aria-label={t('profiles.heading')}>
          {profiles.map((profile) => (
            <li {...focusKeyOf('profile', profile.id)} key={profile.id} aria-label={profile.name}>
              {confirmingDelete?.id === profile.id ? (
                <ConfirmPanel
                  icon={Trash2}
                  title={profile.name}
                  message={t('profiles.confirmDelete')}
                  confirmLabel={t('profiles.confirmDeleteAction')}
                  cancelLabel={t('profiles.cancel')}
                  busy={deletion.busy}
                  onConfirm={() => void confirmDelete(profile)}
                  onCancel={() => setConfirmingDelete(null)}
                />
              ) : (
                <ProfileCard
                  profile={profile}
                  connecting={connectingId === profile.id}
                  onConnect={() => void startConnect(profile.id)}
                  onEdit={() => setForm({ kind: 'edit', profile })}
                  onDelete={() => setConfirmingDelete(profile)}
                />
              )}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

function LoadingCards({ label }: { label: string }) {
  return (
    <LoadingStatus label={label} className="space-y-3">
      {[0, 1].map((placeholder) => (
        // White cards on the page's ground, as the connections will stand, so they show from the first frame.
        <Card key={placeholder} className="flex h-[74px] animate-pulse items-center gap-3 px-4">
          <span className="size-10 rounded-md bg-muted" />
          <span className="h-3 w-56 rounded bg-muted" />
        </Card>
      ))}
    </LoadingStatus>
  );
}
