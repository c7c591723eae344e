import { useRef } from 'react';
import { CircleCheck, TriangleAlert, X } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { IconButton } from '@/components/ui/icon-button';
import { cn } from '@/lib/cn';
import { useHeightProperty } from '@/lib/useHeightProperty';
import { useFeedbackStore, type Toast } from './store';

// The stack stands 1rem above the window's foot.
const STACK_OFFSET_PX = 16;

export function ToastViewport() {
  const toasts = useFeedbackStore((state) => state.toasts);
  if (toasts.length === 0) return null;
  return <ToastStack toasts={toasts} />;
}

function ToastStack({ toasts }: { toasts: Toast[] }) {
  const stack = useRef<HTMLDivElement>(null);
  // The pages keep this much room under their content, so nothing of theirs has to stay under the stack.
  // A toast that leaves must not pull a page scrolled to its foot down under the pointer.
  useHeightProperty(stack, '--toast-room', { extraPx: STACK_OFFSET_PX, keepView: true });
  return (
    <div ref={stack} className="pointer-events-none fixed bottom-4 right-4 z-50 flex w-80 flex-col gap-2">
      {toasts.map((toast) => (
        <ToastItem key={toast.id} toast={toast} />
      ))}
    </div>
  );
}

function ToastItem({ toast }: { toast: Toast }) {
  const { t } = useTranslation();
  const { dismiss, hold, release, runUndo } = useFeedbackStore.getState();
  const failed = toast.tone === 'undoError';
  const Icon = failed ? TriangleAlert : CircleCheck;
  return (
    <div
      role={failed ? 'alert' : 'status'}
      onPointerEnter={() => hold(toast.id)}
      onPointerLeave={() => release(toast.id)}
      className={cn(
        'pointer-events-auto flex items-start gap-2 rounded-md border bg-card p-3 text-sm shadow-md',
        failed ? 'border-status-error' : 'border-border',
      )}
    >
      <Icon
        aria-hidden="true"
        className={cn('mt-0.5 size-4 shrink-0', failed ? 'text-status-error' : 'text-status-active')}
      />
      <div className="min-w-0 flex-1 space-y-1">
        {failed && <div className="font-medium text-status-error">{t('feedback.undoFailedTitle')}</div>}
        <div>{toast.message}</div>
        {toast.undo && (
          <Button
            type="button"
            variant="ghost"
            size="sm"
            disabled={toast.undoRunning}
            onClick={() => void runUndo(toast.id)}
          >
            {t('feedback.undo')}
          </Button>
        )}
      </div>
      <IconButton label={t('feedback.dismiss')} onClick={() => dismiss(toast.id)} icon={X} />
    </div>
  );
}
