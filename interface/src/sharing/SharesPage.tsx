import { LinksView } from './LinksView';

/** The shares tab. It shows the links view; the switch to the sharing map comes with the map. */
export function SharesPage() {
  return <LinksView />;
}
