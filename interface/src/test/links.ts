// A link as `get_link` answers it: a file link in a library, never opened,
// with whatever a test sets on top.
import type { LinkDetail } from '@/sharing/types';

export const linkDetailOf = (token: string, change: Partial<LinkDetail> = {}): LinkDetail => ({
  token,
  repoId: 'r1',
  repoName: 'Plans',
  path: '/a.pdf',
  objName: 'a.pdf',
  isDir: false,
  link: `https://x/d/${token}/`,
  creatorEmail: '',
  creatorName: '',
  ctime: null,
  viewCnt: 0,
  expireDate: null,
  isExpired: false,
  ...change,
});
