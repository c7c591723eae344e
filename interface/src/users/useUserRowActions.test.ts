import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import '@/i18n';
import { useFeedbackStore } from '@/feedback/store';
import { userOf } from '@/test/accounts';
import { commandError, installBridge } from '@/test/fake-bridge';
import { useUsersStore } from './store';
import type { UserDto } from './types';
import { useUserRowActions } from './useUserRowActions';

const account = (email: string): UserDto => userOf(email);

beforeEach(() => {
  useUsersStore.getState().reset();
  useFeedbackStore.getState().reset();
});

describe('the users row actions', () => {
  it('puts the failure at the account whose action failed, not at the one acted on last', async () => {
    const bridge = installBridge({ list_users: () => ({ users: [], totalCount: 0, page: 1, perPage: 25 }) });
    const { result } = renderHook(() => useUserRowActions());
    let slow!: Promise<void>;
    let quick!: Promise<void>;
    act(() => {
      slow = result.current.setActive(account('a@x.test'), false);
    });
    act(() => {
      quick = result.current.setActive(account('b@x.test'), false);
    });
    expect(result.current.pendingEmail).toBe('b@x.test');
    const [forA, forB] = bridge.open('update_user');
    expect([forA!.args.email, forB!.args.email]).toEqual(['a@x.test', 'b@x.test']);

    await act(async () => {
      forB!.resolve(account('b@x.test'));
      await quick;
    });
    await act(async () => {
      forA!.reject(commandError('userNotFound'));
      await slow;
    });
    await waitFor(() => expect(result.current.rowError).not.toBeNull());
    expect(result.current.rowError!.email).toBe('a@x.test');
    expect(result.current.pendingEmail).toBeNull();
  });
});
