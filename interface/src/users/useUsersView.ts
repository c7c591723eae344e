import { useEffect, useRef, useState } from 'react';
import { useUsersStore } from './store';
import type { UserDto } from './types';

const SEARCH_DELAY_MS = 350;

/** Where an account's panel was opened from, and so where closing it returns to. */
export type Origin = 'list' | 'detail';

export type UsersView =
  | { kind: 'list' }
  | { kind: 'create' }
  | { kind: 'edit' | 'delete' | 'reset'; user: UserDto; from: Origin }
  | { kind: 'detail'; email: string }
  | { kind: 'offboard'; user: UserDto }
  | { kind: 'onboard' };

export const listView: UsersView = { kind: 'list' };

/**
 * What the users page shows: the list or one account's panel, the account
 * awaiting the admin-rights confirmation, and the search field, whose typing
 * reaches the store once it pauses.
 */
export function useUsersView() {
  const users = useUsersStore((state) => state.users);
  const setQuery = useUsersStore((state) => state.setQuery);
  const [view, setView] = useState<UsersView>(listView);
  const [grantTarget, setGrantTarget] = useState<UserDto | null>(null);
  const [searchText, setSearchText] = useState('');
  const searchTyped = useRef(false);

  useEffect(() => {
    void useUsersStore.getState().loadPage(1);
  }, []);

  useEffect(() => {
    if (!searchTyped.current) return;
    const timer = setTimeout(() => {
      if (searchText.trim() !== useUsersStore.getState().query) void setQuery(searchText);
    }, SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [searchText, setQuery]);

  // The detail follows the account in the list; once the list no longer has it, the list returns.
  const detailUser = view.kind === 'detail' ? users.find((user) => user.email === view.email) : undefined;
  const detailGone = view.kind === 'detail' && detailUser === undefined;
  useEffect(() => {
    if (detailGone) setView(listView);
  }, [detailGone]);

  const show = (next: UsersView) => {
    setView(next);
    setGrantTarget(null);
  };

  return {
    view,
    show,
    /** Closes an account's panel towards where it was opened from. */
    back: (user: UserDto, from: Origin) => show(from === 'detail' ? { kind: 'detail', email: user.email } : listView),
    detailUser,
    grantTarget,
    setGrantTarget,
    searchText,
    typeSearch: (text: string) => {
      searchTyped.current = true;
      setSearchText(text);
    },
  };
}

export type UsersViewState = ReturnType<typeof useUsersView>;
