import { Suspense, useEffect, useRef, useState } from 'react';
import { LogOut } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { ConfirmPanel } from '@/components/ui/confirm-panel';
import { StatusPill } from '@/components/ui/status-pill';
import { useSessionStore } from '@/connection/store';
import type { ConnectedSession } from '@/connection/types';
import { cn } from '@/lib/cn';
import { focusElement, focusLost } from '@/lib/focus-return';
import { useHeightProperty } from '@/lib/useHeightProperty';
import { BrandLogo } from './BrandLogo';
import { HeaderControls } from './HeaderControls';
import { UpdateFailure } from '@/updates/UpdateFailure';
import { TabPage } from './TabPage';
import { shellTabs, type ShellTabKey } from './tabs';
import { resetSessionStores } from './session-stores';
import { useProfileSettings } from './useProfileSettings';
import type { Group } from '@/groups/types';

/** The frame of a connected session: header, tab bar and the active tab's page. */
export function AppShell({ session }: { session: ConnectedSession }) {
  const { t } = useTranslation();
  const disconnect = useSessionStore((state) => state.disconnect);
  const signOut = useSessionStore((state) => state.signOut);
  const [activeTab, setActiveTab] = useState<ShellTabKey>('server');
  const [leaving, setLeaving] = useState(false);
  const [confirmingSignOut, setConfirmingSignOut] = useState(false);
  const [openGroup, setOpenGroup] = useState<Group | null>(null);
  const settings = useProfileSettings(session.profileId);
  const header = useRef<HTMLElement>(null);
  useHeightProperty(header, '--shell-header');
  const tabs = useRef<HTMLElement>(null);
  // Signed in, the work starts at the first tab, from where Tab goes on into its page; the sign-in
  // screen went with the focus, unless the user moved it to what stays (a notification).
  useEffect(() => {
    if (focusLost()) focusElement(tabs.current?.querySelector('[aria-current="page"]'));
  }, []);
  const connectedLine = `${t('session.connectedAs', { username: session.username })} · ${session.baseUrl}`;

  const leave = async (how: () => Promise<void>) => {
    setLeaving(true);
    // The session's stores go first, so nothing of this session shows in the next one.
    resetSessionStores();
    try {
      await how();
    } finally {
      setLeaving(false);
    }
  };

  return (
    <div className="min-h-screen bg-slate-100">
      {/* The header, tabs and ways out included, stays at the top of a long page. */}
      <header ref={header} className="sticky top-0 z-40 border-t-[3px] border-t-brand-corporate bg-white shadow-sm">
        <div className="mx-auto flex max-w-7xl items-center justify-between gap-4 px-8 py-4">
          <div className="flex min-w-0 items-center gap-4">
            <BrandLogo />
            <div aria-hidden="true" className="h-9 w-px shrink-0 bg-border" />
            <div className="min-w-0">
              {/* Both lines may be cut short, so each carries its whole text as its tooltip. */}
              <h1 className="truncate text-lg font-semibold" title={session.profileName}>
                {session.profileName}
              </h1>
              <p className="truncate font-mono text-xs text-muted-foreground" title={connectedLine}>
                {connectedLine}
              </p>
            </div>
          </div>
          <div className="flex shrink-0 items-center gap-3">
            <HeaderControls />
            <StatusPill status="active" pulse>
              {t('shell.connected')}
            </StatusPill>
            <Button type="button" variant="outline" size="sm" disabled={leaving} onClick={() => void leave(disconnect)}>
              {t('session.backToList')}
            </Button>
            <Button
              type="button"
              variant="destructive"
              size="sm"
              disabled={leaving}
              onClick={() => setConfirmingSignOut(true)}
            >
              {t('session.signOut')}
            </Button>
          </div>
        </div>
        <UpdateFailure className="mx-auto max-w-7xl px-8 pb-3" />
        {confirmingSignOut && (
          <div className="mx-auto max-w-7xl px-8 py-3">
            <ConfirmPanel
              icon={LogOut}
              title={t('session.signOutConfirmTitle', { name: session.profileName })}
              message={t('session.signOutConsequence')}
              confirmLabel={t('session.signOut')}
              cancelLabel={t('profiles.cancel')}
              busy={leaving}
              headingLevel={2}
              onConfirm={() => {
                setConfirmingSignOut(false);
                void leave(signOut);
              }}
              onCancel={() => setConfirmingSignOut(false)}
            />
          </div>
        )}
        <nav ref={tabs} aria-label={t('shell.tabs')} className="mx-auto flex max-w-7xl gap-1 border-b px-8">
          {shellTabs.map(({ key, icon: Icon, labelKey }) => (
            <button
              key={key}
              type="button"
              aria-current={key === activeTab ? 'page' : undefined}
              onClick={() => setActiveTab(key)}
              className={cn(
                'flex items-center gap-2 border-b-2 px-3 py-2 text-sm transition-colors',
                key === activeTab
                  ? 'border-primary font-medium text-primary'
                  : 'border-transparent text-muted-foreground hover:bg-slate-100 hover:text-foreground',
              )}
            >
              <Icon aria-hidden="true" className="size-4" strokeWidth={2} />
              {/* As wide as the label in the active tab's weight, so a tab taking it moves none of its neighbours. */}
              <span
                data-label={t(labelKey)}
                className="inline-flex flex-col after:invisible after:h-0 after:overflow-hidden after:font-medium after:content-[attr(data-label)]"
              >
                {t(labelKey)}
              </span>
            </button>
          ))}
        </nav>
      </header>
      <main className="mx-auto max-w-7xl space-y-4 p-8 pb-[calc(2rem+var(--toast-room,0px))]">
        <Suspense fallback={null}>
          <TabPage
            tab={activeTab}
            session={session}
            settings={settings}
            openGroup={openGroup}
            onOpenGroup={setOpenGroup}
            onCloseGroup={() => setOpenGroup(null)}
          />
        </Suspense>
      </main>
    </div>
  );
}
