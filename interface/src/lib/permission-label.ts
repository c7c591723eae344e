export interface TextRef {
  key: string;
  values?: Record<string, string>;
}

const knownPermissions: Readonly<Record<string, string>> = {
  r: 'shares.permissionR',
  rw: 'shares.permissionRw',
  admin: 'shares.permissionAdmin',
};

/** The text of a share permission; a permission of the server's own is named as it came. */
export function permissionLabel(permission: string): TextRef {
  const key = Object.hasOwn(knownPermissions, permission) ? knownPermissions[permission] : undefined;
  return key ? { key } : { key: 'shares.permissionUnknown', values: { code: permission } };
}
