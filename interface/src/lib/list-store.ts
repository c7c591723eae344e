import { create, type StoreApi } from 'zustand';
import type { ListPage, PagedSource } from './list-page';
import { requestTickets } from './request-tickets';

/** What every list store holds beside its rows. */
export interface ListData {
  /** The page shown, counted from 1. */
  page: number;
  perPage: number;
  /** A request of the store is under way. */
  loading: boolean;
  /** The failure of the last load or search, as the text to show. */
  error: string | null;
}

/** A list's fields before its first load. */
export const listStart = (perPage: number): ListData => ({ page: 1, perPage, loading: false, error: null });

/**
 * A list source bound to the fields it writes: the rows of a page, of a search or of a failure
 * (an empty page) turned into the store's own fields.
 */
export interface ListFeed<Data, Search> {
  page: (page: number) => Promise<{ list: ListPage<unknown>; fields: Partial<Data> }>;
  /** Absent for a list that is not searched. */
  search?: (search: Search) => Promise<Partial<Data>>;
  empty: () => Partial<Data>;
}

/** Binds a source to the fields its rows go to. A source without a search is never searched. */
export function listFeed<Row, Data, Search = string>(
  source: Pick<PagedSource<Row, Search>, 'page'> & Partial<Pick<PagedSource<Row, Search>, 'search'>>,
  show: (list: ListPage<Row>) => Partial<Data>,
): ListFeed<Data, Search> {
  const find = source.search;
  return {
    page: (page) => source.page(page).then((list) => ({ list, fields: show(list) })),
    search: find && ((search) => find(search).then((rows) => show({ rows, total: rows.length, hasNextPage: false }))),
    empty: () => show({ rows: [], total: 0, hasNextPage: false }),
  };
}

/**
 * When a page load ends the search that was shown: as the load starts, or once its answer is in,
 * success or failure, so the search stays on screen while the page is on its way.
 */
export type SearchEnd = 'atStart' | 'onAnswer';

/** Where a store keeps its active search, when a search is blank, and when a page load ends it. */
export interface SearchField<Data, Search> {
  of: (state: Data) => Search | null;
  /** The state with this search shown (null: none). */
  write: (state: Data, search: Search | null) => Data;
  /** The search as it is sent and kept, or null when nothing is left to search for. */
  trim: (search: Search) => Search | null;
  endsOn: SearchEnd;
}

/** A search by one text, kept trimmed in `query`, empty while the list is browsed. */
const textSearch = <Data extends TextListData>(endsOn: SearchEnd): SearchField<Data, string> => ({
  of: (state) => (state.query === '' ? null : state.query),
  // Every text-searched store keeps its search as plain text.
  write: (state, search) => ({ ...state, query: search ?? '' }),
  trim: (search) => (search.trim() === '' ? null : search.trim()),
  endsOn,
});

export interface ListActions<Search> {
  /** Voids every request under way and puts back the initial state. */
  reset: () => void;
  /** Loads one page of the list; ends a search. */
  loadPage: (page: number) => Promise<void>;
  /** Shows every hit of a search on one page, or page 1 of the list when the search is blank. */
  search: (search: Search | null) => Promise<void>;
  /**
   * Reads again what is shown: the same search, or the same page, stepping back once when a later page
   * came back empty (and, where the list's definition says so, when its reload failed).
   */
  refresh: () => Promise<void>;
}

/** The actions every list store offers under these names. */
export type PagedActions = Pick<ListActions<unknown>, 'reset' | 'loadPage' | 'refresh'>;

export const pagedActions = <Search>(list: ListActions<Search>): PagedActions => ({
  reset: list.reset,
  loadPage: list.loadPage,
  refresh: list.refresh,
});

/** A list searched by one text: the active search, trimmed, empty while the pages are browsed. */
export interface TextListData extends ListData {
  query: string;
}

export const textListStart = (perPage: number): TextListData => ({ ...listStart(perPage), query: '' });

/** The actions of a list searched by one text, kept in `query` (`textSearch`). */
export type TextListActions = PagedActions & { setQuery: (text: string) => Promise<void> };

const textListActions = (list: ListActions<string>): TextListActions => ({
  ...pagedActions(list),
  setQuery: list.search,
});

export interface ListDefinition<Data extends ListData, Search> {
  initial: Data;
  /** The source of what the store shows now (its scope, kind or order), read as each request starts. */
  feed: (state: Data) => ListFeed<Data, Search>;
  /** Absent for a list that is not searched. */
  search?: SearchField<Data, Search>;
  /** The text a failed load or search shows. */
  errorText: (failure: unknown) => string;
  /**
   * What a failed reload of a page beyond the first leaves: that page, empty, with its error
   * ("keepPage"), or the page before it, read once ("stepBack").
   */
  failedReload: FailedReload;
}

export type FailedReload = 'keepPage' | 'stepBack';

/** What a page load found, for the reload that may step back from it. */
type LoadOutcome = 'rows' | 'empty' | 'failed';

type SetState<State> = StoreApi<State>['setState'];

/**
 * A store of one server list shown a page at a time, with an optional search over the whole list.
 * Only the newest request of the store writes: a reply whose request an action or a reset has moved
 * past is dropped, failed or not. `actions` names the list's actions as the area's pages call them and
 * adds the area's own.
 */
export function createListStore<Data extends ListData, Actions extends object, Search = string>(
  definition: ListDefinition<Data, Search>,
  actions: (list: ListActions<Search>, set: SetState<Data & Actions>, get: () => Data & Actions) => Actions,
) {
  type State = Data & Actions;
  const tickets = requestTickets();
  const searchField = definition.search;

  return create<State>()((set, get) => {
    /** Writes fields over the state; `search`, when given, is the search shown after it (null: none). */
    const write = (fields: Partial<Data> | Partial<ListData>, search?: Search | null) =>
      set((state) => {
        const next = { ...state, ...fields };
        return search === undefined || !searchField ? next : { ...next, ...searchField.write(next, search) };
      });
    const failed = (feed: ListFeed<Data, Search>, failure: unknown) => ({
      ...feed.empty(),
      loading: false,
      error: definition.errorText(failure),
    });

    // A page load ends the search shown, as it starts or with its answer, as the search field says.
    const searchEnd = (when: SearchEnd) => (searchField?.endsOn === when ? null : undefined);

    /** Loads a page; tells whether it is still the newest request and what it found. */
    const load = async (page: number): Promise<{ current: boolean; outcome: LoadOutcome }> => {
      const ticket = tickets.take();
      const feed = definition.feed(get());
      write({ loading: true, error: null }, searchEnd('atStart'));
      let outcome: LoadOutcome;
      try {
        const { list, fields } = await feed.page(page);
        outcome = list.rows.length === 0 && list.hasNextPage !== true ? 'empty' : 'rows';
        if (tickets.isCurrent(ticket))
          write({ ...fields, page: list.page ?? page, loading: false }, searchEnd('onAnswer'));
      } catch (failure) {
        outcome = 'failed';
        if (tickets.isCurrent(ticket)) write(failed(feed, failure), searchEnd('onAnswer'));
      }
      return { current: tickets.isCurrent(ticket), outcome };
    };

    const stepsBackAfter = (outcome: LoadOutcome) =>
      outcome === 'empty' || (outcome === 'failed' && definition.failedReload === 'stepBack');

    const search = async (asked: Search | null) => {
      const feed = definition.feed(get());
      const trimmed = asked === null || !searchField ? null : searchField.trim(asked);
      if (trimmed === null || !searchField || !feed.search) {
        // A blank search ends the search at once, whenever a page load would.
        write({}, null);
        await load(1);
        return;
      }
      const ticket = tickets.take();
      write({ loading: true, error: null }, trimmed);
      try {
        const fields = await feed.search(trimmed);
        if (tickets.isCurrent(ticket)) write({ ...fields, page: 1, loading: false });
      } catch (failure) {
        if (tickets.isCurrent(ticket)) write(failed(feed, failure));
      }
    };

    const list: ListActions<Search> = {
      reset: () => {
        tickets.take();
        write(definition.initial);
      },
      loadPage: async (page) => {
        await load(page);
      },
      search,
      refresh: async () => {
        const shown = get();
        const active = searchField?.of(shown) ?? null;
        if (active !== null) {
          await search(active);
          return;
        }
        const { page } = shown;
        const reloaded = await load(page);
        // The last row of a page is gone (or, for a list that steps back then, its reload failed): show
        // the page before it, once, unless another action has moved the list or the server answered
        // another page.
        if (reloaded.current && stepsBackAfter(reloaded.outcome) && page > 1 && get().page === page) {
          await load(page - 1);
        }
      },
    };

    return { ...definition.initial, ...actions(list, set, get) };
  });
}

/** How a list searched by one text is read, and what its page loads and reloads do to what is shown. */
export interface TextListDefinition<Data extends TextListData> {
  initial: Data;
  feed: ListFeed<Data, string>;
  errorText: (failure: unknown) => string;
  failedReload: FailedReload;
  searchEndsOn: SearchEnd;
}

/** A list store searched by one text, its actions named `reset`, `loadPage`, `setQuery` and `refresh`. */
export function createTextListStore<Data extends TextListData>({
  initial,
  feed,
  errorText,
  failedReload,
  searchEndsOn,
}: TextListDefinition<Data>) {
  return createListStore<Data, TextListActions>(
    { initial, feed: () => feed, search: textSearch<Data>(searchEndsOn), errorText, failedReload },
    textListActions,
  );
}
