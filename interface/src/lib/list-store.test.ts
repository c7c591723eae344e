import { describe, expect, it } from 'vitest';
import { deferred } from '@/test/fake-bridge';
import type { ListPage } from './list-page';
import {
  createTextListStore,
  listFeed,
  textListStart,
  type FailedReload,
  type SearchEnd,
  type TextListData,
} from './list-store';

interface Data extends TextListData {
  rows: string[];
}

type Reply = ListPage<string> | Error;

/**
 * A list whose requests the test answers by hand, in any order: `pages` and `searches` hold the
 * requests still open, and `asked` every page requested.
 */
function list(
  { failedReload = 'keepPage', searchEndsOn = 'atStart' } = {} as {
    failedReload?: FailedReload;
    searchEndsOn?: SearchEnd;
  },
) {
  const asked: number[] = [];
  const pages: Array<{ page: number; answer: (reply: Reply) => Promise<void> }> = [];
  const searches: Array<{ query: string; answer: (rows: string[] | Error) => Promise<void> }> = [];
  const settle = async <T>(open: ReturnType<typeof deferred<T>>, reply: T | Error) => {
    if (reply instanceof Error) open.reject(reply);
    else open.resolve(reply);
    // Let the store take the answer before the test looks.
    await new Promise((done) => setTimeout(done, 0));
  };
  const feed = listFeed<string, Data>(
    {
      page: (page) => {
        asked.push(page);
        const open = deferred<ListPage<string>>();
        pages.push({ page, answer: (reply) => settle(open, reply) });
        return open.promise;
      },
      search: (query) => {
        const open = deferred<string[]>();
        searches.push({ query, answer: (rows) => settle(open, rows) });
        return open.promise;
      },
    },
    (shown) => ({ rows: shown.rows }),
  );
  const store = createTextListStore<Data>({
    initial: { rows: [], ...textListStart(25) },
    feed,
    errorText: (failure) => `failed: ${(failure as Error).message}`,
    failedReload,
    searchEndsOn,
  });
  /** Answers the oldest open page request. */
  const answerPage = (reply: Reply) => pages.shift()!.answer(reply);
  return { store, state: () => store.getState(), asked, pages, searches, answerPage };
}

const rows = (...names: string[]): ListPage<string> => ({ rows: names, hasNextPage: false });
const down = new Error('down');

/** Loads `page` with one row, so a refresh starts from it. */
async function shownAt(subject: ReturnType<typeof list>, page: number) {
  const loading = subject.state().loadPage(page);
  await subject.answerPage({ ...rows(`p${page}`), page });
  await loading;
}

describe('the list engine', () => {
  it('lets only the newest request write, failed or not, and a reset void every reply under way', async () => {
    const subject = list();
    const first = subject.state().loadPage(1);
    const second = subject.state().loadPage(2);
    await subject.pages[1]!.answer(rows('two'));
    await subject.pages[0]!.answer(down);
    await Promise.all([first, second]);
    expect(subject.state()).toMatchObject({ rows: ['two'], page: 2, error: null, loading: false });

    const paging = subject.state().loadPage(3);
    const searching = subject.state().setQuery('ab');
    await subject.searches[0]!.answer(['hit']);
    await subject.pages.at(-1)!.answer(rows('late'));
    await Promise.all([paging, searching]);
    expect(subject.state()).toMatchObject({ rows: ['hit'], query: 'ab', page: 1 });

    const voided = subject.state().loadPage(4);
    subject.state().reset();
    await subject.pages.at(-1)!.answer(rows('gone'));
    await voided;
    expect(subject.state()).toMatchObject({ rows: [], query: '', page: 1, loading: false, error: null });
  });

  // [case, page shown, what its reload answers, pages asked by the refresh, page at the end]
  it.each([
    ['an emptied later page steps back once', 3, [rows(), rows()], [3, 2], 2],
    ['a page with rows stays', 3, [rows('x')], [3], 3],
    ['an empty page that reports a next one stays', 3, [{ ...rows(), hasNextPage: true }], [3], 3],
    ['page 1 never steps back', 1, [rows()], [1], 1],
    ['a page the server moved stays where the server put it', 3, [{ ...rows(), page: 1 }], [3], 1],
  ] as const)('refresh: %s', async (_case, page, replies, askedPages, endPage) => {
    const subject = list();
    await shownAt(subject, page);
    const refreshing = subject.state().refresh();
    for (const reply of replies) await subject.answerPage(reply);
    await refreshing;
    expect(subject.asked.slice(1)).toEqual(askedPages);
    expect(subject.state().page).toBe(endPage);
  });

  it('does not step back when another action moved the list while the page reloaded', async () => {
    const subject = list();
    await shownAt(subject, 3);
    const refreshing = subject.state().refresh();
    const moving = subject.state().loadPage(5);
    await subject.pages[1]!.answer({ ...rows('five'), page: 5 });
    await subject.pages[0]!.answer(rows());
    await Promise.all([refreshing, moving]);
    expect(subject.asked).toEqual([3, 3, 5]);
    expect(subject.state()).toMatchObject({ page: 5, rows: ['five'] });
  });

  it.each([
    ['keepPage', [3], 3, 'failed: down'],
    ['stepBack', [3, 2], 2, null],
  ] as const)(
    'a failed reload of page 3, where the list chooses %s',
    async (failedReload, askedPages, endPage, error) => {
      const subject = list({ failedReload });
      await shownAt(subject, 3);
      const refreshing = subject.state().refresh();
      await subject.answerPage(down);
      if (failedReload === 'stepBack') await subject.answerPage({ ...rows('two'), page: 2 });
      await refreshing;
      expect(subject.asked.slice(1)).toEqual(askedPages);
      expect(subject.state()).toMatchObject({ page: endPage, error, loading: false });
      if (failedReload === 'keepPage') expect(subject.state().rows).toEqual([]);
    },
  );

  it.each([
    ['atStart', '', ''],
    ['onAnswer', 'ab', ''],
  ] as const)('a page load ends the search %s', async (searchEndsOn, whileLoading, answered) => {
    for (const reply of [rows('one'), down]) {
      const subject = list({ searchEndsOn });
      const searching = subject.state().setQuery('ab');
      await subject.searches[0]!.answer(['hit']);
      await searching;
      const loading = subject.state().loadPage(1);
      expect(subject.state().query).toBe(whileLoading);
      await subject.answerPage(reply);
      await loading;
      expect(subject.state().query).toBe(answered);
    }
  });

  it('ends the search at once for a blank search, whichever the list chooses', async () => {
    const subject = list({ searchEndsOn: 'onAnswer' });
    const searching = subject.state().setQuery('ab');
    await subject.searches[0]!.answer(['hit']);
    await searching;
    const blank = subject.state().setQuery('   ');
    expect(subject.state()).toMatchObject({ query: '', loading: true });
    expect(subject.asked).toEqual([1]);
    await subject.answerPage(rows('one'));
    await blank;
  });
});
