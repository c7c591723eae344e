export function NasPage() {
  return null;
}
