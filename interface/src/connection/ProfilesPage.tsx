/** The connection list; the connection area builds it. */
export function ProfilesPage() {
  return null;
}
