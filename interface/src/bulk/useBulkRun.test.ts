import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import '@/i18n';
import { useFeedbackStore } from '@/feedback/store';
import { installBridge } from '@/test/fake-bridge';
import { useBulkRun } from './useBulkRun';
import { planOf, resultOf } from './wizard-fixtures';

afterEach(() => {
  useFeedbackStore.getState().reset();
});

describe('useBulkRun', () => {
  it('starts one run however often Execute is pressed before it ends, and another once it has', async () => {
    const bridge = installBridge();
    const { result } = renderHook(() => useBulkRun());
    const handlers = { successToast: 'done', onReturned: vi.fn(), onFailed: vi.fn() };
    let first!: Promise<void>;
    act(() => {
      first = result.current.execute(planOf(), handlers);
      void result.current.execute(planOf(), handlers);
    });
    expect(result.current.busy).toBe(true);
    expect(bridge.named('execute_bulk_plan')).toHaveLength(1);
    await act(async () => {
      bridge.last('execute_bulk_plan').resolve(resultOf(1, [{ kind: 'deactivate' }, 'userNotFound']));
      await first;
    });
    expect(handlers.onReturned).toHaveBeenCalledOnce();
    expect(useFeedbackStore.getState().toasts).toHaveLength(0);
    expect(result.current.busy).toBe(false);
    act(() => void result.current.execute(planOf(), handlers));
    expect(bridge.named('execute_bulk_plan')).toHaveLength(2);
  });
});
