export function SystemLibraryPage() {
  return null;
}
