import { useState, type ReactNode } from 'react';
import { useTranslation } from 'react-i18next';
import { Card } from '@/components/ui/card';
import { CardContent } from '@/components/ui/card-content';
import { InlineError } from '@/components/ui/inline-error';
import { notify } from '@/feedback/store';
import { useCommandRun } from '@/ipc/useCommandRun';
import { setLibraryStatus } from './commands';
import { DeleteLibraryPanel } from './DeleteLibraryPanel';
import { libraryDetailSections, type LibraryDetailSections, type LibrarySection } from './detail-sections';
import { LibraryDetailsCard } from './LibraryDetailsCard';
import { LibraryHeader } from './LibraryHeader';
import { RenameLibraryForm } from './RenameLibraryForm';
import { TransferLibraryForm } from './TransferLibraryForm';
import type { LibraryDto } from './types';

export interface LibraryDetailProps {
  library: LibraryDto;
  onBack: () => void;
  /** A rename, lock, unlock or transfer succeeded: the record the command returned. */
  onChanged: (library: LibraryDto) => void;
  /** The library went to the trash. */
  onDeleted: () => void;
  /** The hosted sections; the mounted ones by default. */
  sections?: LibraryDetailSections;
}

type OpenForm = 'none' | 'rename' | 'transfer' | 'delete';

function SectionCard({ children }: { children: ReactNode }) {
  return (
    <Card>
      <CardContent className="pt-6">{children}</CardContent>
    </Card>
  );
}

export function LibraryDetail({
  library,
  onBack,
  onChanged,
  onDeleted,
  sections = libraryDetailSections,
}: LibraryDetailProps) {
  const { t } = useTranslation();
  const [form, setForm] = useState<OpenForm>('none');
  const status = useCommandRun();
  const statusBusy = status.busy;
  const [sharesBusy, setSharesBusy] = useState(false);
  const [contentsBusy, setContentsBusy] = useState(false);
  const [historyBusy, setHistoryBusy] = useState(false);
  // A transfer without the shares makes the server drop them: the shares card reads them again.
  const [sharesGeneration, setSharesGeneration] = useState(0);

  const formOpen = form !== 'none';
  const headerBusy = statusBusy || sharesBusy || contentsBusy || historyBusy || formOpen;
  // A share change in flight does not hold back the other sections.
  const sectionsDisabled = statusBusy || formOpen || contentsBusy || historyBusy;

  const open = (next: OpenForm) => {
    status.clearError();
    setForm(next);
  };
  const close = () => setForm('none');

  const toggleStatus = () => {
    const wasReadOnly = library.status === 'read-only';
    return status.run(async () => {
      const updated = await setLibraryStatus(library.id, wasReadOnly ? 'normal' : 'read-only');
      notify(t(wasReadOnly ? 'feedback.libraryWritable' : 'feedback.libraryReadOnly'));
      onChanged(updated);
    });
  };

  const section = (Section: LibrarySection | null, onBusyChange: (busy: boolean) => void, key: string) =>
    Section && (
      <SectionCard key={key}>
        <Section library={library} disabled={sectionsDisabled} onBusyChange={onBusyChange} />
      </SectionCard>
    );

  return (
    <div className="space-y-4">
      <LibraryHeader
        library={library}
        busy={headerBusy}
        onBack={onBack}
        onRename={() => open('rename')}
        onToggleStatus={() => void toggleStatus()}
        onTransfer={() => open('transfer')}
        onDelete={() => open('delete')}
      />

      {status.error !== null && <InlineError form="box" message={status.error} />}

      {form === 'rename' && (
        <RenameLibraryForm
          library={library}
          onDone={(updated) => {
            close();
            notify(t('feedback.renamed', { name: updated.name }));
            onChanged(updated);
          }}
          onCancel={close}
        />
      )}
      {form === 'transfer' && (
        <TransferLibraryForm
          library={library}
          onDone={(updated, keptShares) => {
            close();
            notify(t('feedback.ownershipTransferred', { name: updated.ownerName }));
            if (!keptShares) setSharesGeneration((generation) => generation + 1);
            onChanged(updated);
          }}
          onCancel={close}
        />
      )}
      {form === 'delete' && (
        <DeleteLibraryPanel
          library={library}
          onDone={() => {
            close();
            notify(t('feedback.libraryTrashed', { name: library.name }));
            onDeleted();
          }}
          onCancel={close}
        />
      )}

      {section(sections.shares, setSharesBusy, `shares-${library.id}-${sharesGeneration}`)}
      <LibraryDetailsCard library={library} />
      {section(sections.contents, setContentsBusy, 'contents')}
      {section(sections.history, setHistoryBusy, 'history')}
    </div>
  );
}
