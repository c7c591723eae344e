import { useEffect, useId, useRef, type FocusEvent } from 'react';
import { CircleCheck, TriangleAlert, X } from 'lucide-react';
import { useTranslation } from 'react-i18next';
import { Button } from '@/components/ui/button';
import { IconButton } from '@/components/ui/icon-button';
import { cn } from '@/lib/cn';
import { focusElement, focusMarked, markFocus, pageHeading, type FocusMark } from '@/lib/focus-return';
import { useFeedbackStore, type Toast } from './store';
import { useToastRoom } from './useToastRoom';

// The stack stands 1rem above the window's foot.
const STACK_OFFSET_PX = 16;

/** The key that takes the focus to the newest notification, and back to where it was. */
export const TOAST_KEY = 'F8';

// Where the focus stood before the key took it to the stack; one stack for the whole window.
let cameFrom: FocusMark | null = null;

const newestToastControl = (stack: HTMLElement) => {
  const toasts = stack.querySelectorAll('[data-toast]');
  return toasts[toasts.length - 1]?.querySelector('button');
};

/** Takes the focus back out of the stack, to where the key found it, or else to the page's heading. */
function leaveStack() {
  const mark = cameFrom;
  cameFrom = null;
  if (mark === null || !focusMarked(mark)) focusElement(pageHeading());
}

export function ToastViewport() {
  const toasts = useFeedbackStore((state) => state.toasts);
  if (toasts.length === 0) return null;
  return <ToastStack toasts={toasts} />;
}

function ToastStack({ toasts }: { toasts: Toast[] }) {
  const { t } = useTranslation();
  const stack = useRef<HTMLElement>(null);
  const hintId = useId();
  // What takes the focus is brought clear of the stack; the pages keep room under their content only
  // as far as the stack would cover their foot.
  useToastRoom(stack, STACK_OFFSET_PX);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const box = stack.current;
      if (event.key !== TOAST_KEY || box === null) return;
      event.preventDefault();
      if (box.contains(document.activeElement)) {
        leaveStack();
        return;
      }
      cameFrom = markFocus();
      focusElement(newestToastControl(box));
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  return (
    <section
      ref={stack}
      aria-label={t('feedback.region')}
      aria-describedby={hintId}
      className="pointer-events-none fixed bottom-4 right-4 z-50 flex w-80 flex-col gap-2"
    >
      <span id={hintId} className="sr-only">
        {t('feedback.regionKey', { key: TOAST_KEY })}
      </span>
      {toasts.map((toast) => (
        <ToastItem key={toast.id} toast={toast} />
      ))}
    </section>
  );
}

/**
 * Holds a toast's timer while the pointer is over it or the focus is inside it, and releases it
 * once neither is: an undo reached from the keyboard does not expire under the user.
 */
function useToastHold(id: number) {
  const { hold, release } = useFeedbackStore.getState();
  const inside = useRef({ pointer: false, focus: false });
  const set = (what: 'pointer' | 'focus', value: boolean) => {
    const wasHeld = inside.current.pointer || inside.current.focus;
    inside.current[what] = value;
    const held = inside.current.pointer || inside.current.focus;
    if (held && !wasHeld) hold(id);
    if (!held && wasHeld) release(id);
  };
  return {
    onPointerEnter: () => set('pointer', true),
    onPointerLeave: () => set('pointer', false),
    onFocus: () => set('focus', true),
    onBlur: (event: FocusEvent<HTMLElement>) => {
      if (!event.currentTarget.contains(event.relatedTarget as Node | null)) set('focus', false);
    },
  };
}

function ToastItem({ toast }: { toast: Toast }) {
  const { t } = useTranslation();
  const { dismiss, runUndo } = useFeedbackStore.getState();
  const holdHandlers = useToastHold(toast.id);
  const box = useRef<HTMLDivElement>(null);
  const messageId = useId();
  const titleId = useId();
  const failed = toast.tone === 'undoError';
  const Icon = failed ? TriangleAlert : CircleCheck;

  const focused = () => box.current?.contains(document.activeElement) === true;

  return (
    <div
      ref={box}
      data-toast=""
      tabIndex={-1}
      role={failed ? 'alert' : 'status'}
      // The standing live regions say the message (see LiveRegions): as a live region of its own, the
      // box would have it said a second time, and again with each of its parts the page adds.
      aria-live="off"
      // Named by its own words: the tooltip below would otherwise be its name, and a reader landing
      // on a notification would hear the key hint instead of what happened.
      aria-labelledby={failed ? `${titleId} ${messageId}` : messageId}
      // The key to the stack, told to whoever points at a notification; screen readers hear it from the stack.
      title={t('feedback.regionKey', { key: TOAST_KEY })}
      {...holdHandlers}
      className={cn(
        'pointer-events-auto flex items-start gap-2 rounded-md border bg-card p-3 text-sm shadow-md',
        'focus-visible:outline-none focus-visible:ring-2 focus-visible:ring-ring',
        failed ? 'border-status-error' : 'border-border',
      )}
    >
      <Icon
        aria-hidden="true"
        className={cn('mt-0.5 size-4 shrink-0', failed ? 'text-status-error' : 'text-status-active')}
      />
      <div className="min-w-0 flex-1 space-y-1">
        {failed && (
          <div id={titleId} className="font-medium text-status-error">
            {t('feedback.undoFailedTitle')}
          </div>
        )}
        <div id={messageId}>{toast.message}</div>
        {toast.undo && (
          <Button
            type="button"
            variant="ghost"
            size="sm"
            // Its word lines up with the message above it rather than with the button's padding.
            className="-ml-3"
            aria-describedby={messageId}
            disabled={toast.undoRunning}
            onClick={() => {
              // The button is disabled while the undo runs and gone after it; the focus waits on the
              // toast itself, which then reads out how the undo ended.
              if (focused()) box.current?.focus();
              void runUndo(toast.id);
            }}
          >
            {t('feedback.undo')}
          </Button>
        )}
      </div>
      {/* The cross reaches into the toast's padding, so a one-line toast is no taller than its line. */}
      <div className="-my-1.5 -mr-1.5">
        <IconButton
          label={t('feedback.dismiss')}
          onClick={() => {
            // A toast closed from the keyboard hands the focus back to the page it was reached from.
            const hadFocus = focused();
            dismiss(toast.id);
            if (hadFocus) leaveStack();
          }}
          icon={X}
        />
      </div>
    </div>
  );
}
