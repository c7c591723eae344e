// Room that the pages keep under their content, in a custom property of the document root, for what
// stands over their foot. More room is given at once. Less room is given only as far as the window's
// view stays where it is: on a page scrolled to its foot, a room that shrank would pull the page down
// under the pointer, and a click aimed at one row's button would land on the row above. The rest of
// the room goes as the page is scrolled up, out of what the window shows.

/** The room each property should come down to, while the view holds it higher. */
const wanted = new Map<string, number>();

const roomOf = (property: string) => parseFloat(document.documentElement.style.getPropertyValue(property)) || 0;

// How much the document can lose at its end before the browser moves the view to keep it filled.
function slackBelowView(): number {
  const page = document.scrollingElement ?? document.documentElement;
  if (page.scrollTop <= 0) return Infinity;
  return Math.max(0, page.scrollHeight - page.clientHeight - page.scrollTop);
}

/** Sets `property` to `px` of room (none at 0), shrinking it only as far as the view does not move. */
export function setRoomKeepingView(property: string, px: number) {
  const now = roomOf(property);
  const next = px >= now ? px : Math.max(px, now - slackBelowView());
  if (next > 0) document.documentElement.style.setProperty(property, `${next}px`);
  else document.documentElement.style.removeProperty(property);
  if (next === px) wanted.delete(property);
  else wanted.set(property, px);
  if (wanted.size > 0) window.addEventListener('scroll', onScroll, { passive: true });
  else window.removeEventListener('scroll', onScroll);
}

function onScroll() {
  for (const [property, px] of [...wanted]) setRoomKeepingView(property, px);
}
