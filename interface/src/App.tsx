import { LoaderCircle, TriangleAlert } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { DangerPanel } from '@/components/ui/danger-panel';
import { ProfilesPage } from '@/connection/ProfilesPage';
import { SignInForm } from '@/connection/SignInForm';
import { useSessionStore } from '@/connection/store';
import type { SessionPhase } from '@/connection/types';
import { LiveRegions } from '@/feedback/LiveRegions';
import { ToastViewport } from '@/feedback/ToastViewport';
import { AppShell } from '@/shell/AppShell';
import { CenteredLayout } from '@/shell/CenteredLayout';

/** Chooses the screen from the connection phase; the notifications and the live regions stand beside either layout. */
export function App() {
  const phase = useSessionStore((state) => state.phase);
  return (
    <>
      {phase.kind === 'connected' ? <AppShell session={phase.session} /> : <NotConnected phase={phase} />}
      <ToastViewport />
      <LiveRegions />
    </>
  );
}

// One CenteredLayout for every phase before a connection, so its header (and its
// update control) stays mounted while only the content changes.
function NotConnected({ phase }: { phase: SessionPhase }) {
  const wide = !['connecting', 'needsCredentials', 'needsOtp', 'error'].includes(phase.kind);
  return (
    <CenteredLayout width={wide ? '3xl' : 'md'}>
      <PhaseContent phase={phase} />
    </CenteredLayout>
  );
}

function PhaseContent({ phase }: { phase: SessionPhase }) {
  const { t } = useTranslation();
  const reset = useSessionStore((state) => state.reset);
  switch (phase.kind) {
    case 'connecting':
      return (
        <div className="flex flex-col items-center gap-3">
          <LoaderCircle aria-hidden="true" className="size-6 animate-spin" />
          <p className="text-sm text-muted-foreground">{t('session.connecting')}</p>
        </div>
      );
    case 'needsCredentials':
    case 'needsOtp':
      return <SignInForm />;
    case 'error':
      return (
        <DangerPanel title={t('session.errorTitle')} icon={TriangleAlert} role="none">
          <p role="alert">{phase.message}</p>
          <Button type="button" variant="outline" onClick={reset}>
            {t('profiles.cancel')}
          </Button>
        </DangerPanel>
      );
    default:
      return <ProfilesPage />;
  }
}
