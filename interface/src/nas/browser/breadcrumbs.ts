/** One step of the path row; a null label shows the home icon. */
export interface NasCrumb {
  label: string | null;
  path: string;
}

export function buildNasBreadcrumbs(path: string, rootLabel: string | null): NasCrumb[] {
  const parts = path.split('/').filter((part) => part !== '');
  return [
    { label: rootLabel, path: '' },
    ...parts.map((part, index) => ({ label: part, path: parts.slice(0, index + 1).join('/') })),
  ];
}

/** The folder above a relative path; the top has none. */
export function parentNasPath(path: string): string | null {
  if (path === '') return null;
  return path.split('/').slice(0, -1).join('/');
}
