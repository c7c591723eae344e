// The entry script. The first screen's commands leave as soon as it runs; the
// interface itself (React, the texts' library and the screens) is a chunk of
// its own that the page fetches beside this script (see vite.config.ts) and
// starts once it is there, so the answers are on their way while it loads.
// The texts of all three languages are part of this script.
import '@/shell/first-commands';
import 'virtual:language-trees';

void import('./start');
