/** One page of a server list: its rows, and how the server says more follow. */
export interface ListPage<T> {
  rows: T[];
  /** The server's count of all rows, where it gives one. */
  total?: number;
  /** Whether the server has a further page, where it says so instead of counting. */
  hasNextPage?: boolean;
  /** The page the server says it answered, where it says so; otherwise the one asked for. */
  page?: number;
}

// The commands answer a page in one of these shapes; each adapter turns its shape into a `ListPage`.

/** `{users, totalCount, page, perPage}`: a page counted against the server's total. */
export const usersListPage = <T>(reply: { users: T[]; totalCount: number; page: number }): ListPage<T> => ({
  rows: reply.users,
  total: reply.totalCount,
  page: reply.page,
});

/** `{links, count, page, perPage}`: the same, with the total named `count`. */
export const linksListPage = <T>(reply: { links: T[]; count: number; page: number }): ListPage<T> => ({
  rows: reply.links,
  total: reply.count,
  page: reply.page,
});

/**
 * `{<rows>, hasNextPage, currentPage, perPage}`: a page that says whether another follows instead of
 * counting, its rows under the list's own name (`steppedListPage('groups')`).
 */
export const steppedListPage =
  <Key extends string>(rowsKey: Key) =>
  <T>(reply: Record<Key, T[]> & { hasNextPage: boolean; currentPage: number }): ListPage<T> => ({
    rows: reply[rowsKey],
    hasNextPage: reply.hasNextPage,
    page: reply.currentPage,
  });

/** `{members, hasNext, totalCount}`: a group's members, counted only where the server counts them. */
export const membersListPage = <T>(reply: {
  members: T[];
  hasNext: boolean;
  totalCount: number | null;
}): ListPage<T> => ({
  rows: reply.members,
  hasNextPage: reply.hasNext,
  ...(reply.totalCount === null ? {} : { total: reply.totalCount }),
});

/** A server list read a page at a time, and searched as a whole. */
export interface PagedSource<T, Search = string> {
  page: (page: number) => Promise<ListPage<T>>;
  /** The whole answer to a search; searches are not paged. */
  search: (search: Search) => Promise<T[]>;
}

/** Rows per page of a picker that browses a whole server list. */
export const PICKER_PAGE_SIZE = 100;

/** Rows per request of a walk over a whole list, and the most pages one walk reads. */
export const WALK_PAGE_SIZE = 100;
export const WALK_PAGE_LIMIT = 50;

/** Every row that a walk read, and whether it stopped at its page limit. */
export interface WalkedRows<T> {
  rows: T[];
  truncated: boolean;
}

/**
 * Reads pages 1, 2, 3 … of `WALK_PAGE_SIZE` rows until one reports no next page, or until the page
 * limit, which marks the result truncated. A failing page rejects the whole walk.
 */
export async function walkPages<T>(
  read: (page: number, perPage: number) => Promise<ListPage<T>>,
): Promise<WalkedRows<T>> {
  const rows: T[] = [];
  for (let page = 1; page <= WALK_PAGE_LIMIT; page += 1) {
    const reply = await read(page, WALK_PAGE_SIZE);
    rows.push(...reply.rows);
    if (!reply.hasNextPage) return { rows, truncated: false };
  }
  return { rows, truncated: true };
}
