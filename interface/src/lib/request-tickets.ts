/**
 * The request numbers of one store: every request-making action takes a ticket,
 * and a reply whose ticket is no longer the newest belongs to an action the user
 * has already moved past, so it is dropped. Taking a ticket without a request
 * (a reset) voids every reply still under way.
 */
export function requestTickets() {
  let newest = 0;
  return {
    take: (): number => ++newest,
    isCurrent: (ticket: number): boolean => ticket === newest,
  };
}
