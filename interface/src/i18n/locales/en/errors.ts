import type { Texts } from '../../types';

const errors: Texts = {
  insecureUrl: 'Only HTTPS connections are allowed: {{detail}}',
  invalidUrl: 'Invalid server address: {{detail}}',
  emptyAddress: 'The server address cannot be empty.',
  addressContainsCredentials:
    'The server address cannot contain a username or password — enter the address without the “user:password@” part, and put the username in its own field.',
  emptyProfileName: 'The connection name cannot be empty.',
  emptyUsername: 'The username cannot be empty.',
  network: 'The server could not be reached: {{detail}}',
  invalidCredentials: 'Incorrect username or password.',
  invalidOtp: 'Incorrect or expired one-time code.',
  notAdmin: 'This account is not an administrator on the server.',
  unsupportedServer: 'Unsupported server version: {{detail}}',
  unparseableVersion: 'Could not parse the server version: {{detail}}',
  keyringError: 'Secure storage error: {{detail}}',
  databaseError: 'Database error: {{detail}}',
  migrationError: 'Migration error: {{detail}}',
  processingError: 'Processing error: {{detail}}',
  profileNotFound: 'No such connection: {{detail}}',
  duplicateProfile: 'A connection with this name, or with this server and username pair, already exists.',
  invalidEmail: 'Invalid email address.',
  invalidQuota: 'The quota must be a non-negative number, or left empty.',
  unexpectedResponse:
    'The server returned an unexpected response. Check that the address really is a Seafile server. ({{detail}})',
  unknownServerData:
    'This Seafile server sent data the program does not recognise: {{detail}}. Most likely a newer or Pro edition — please report it.',
  invalidRequestData:
    'Internal program error: the interface sent invalid data ({{detail}}). There is nothing wrong with the server.',
  responseNotJson:
    'The server replied with an HTML page instead of JSON. Check that the address really is a Seafile server API.',
  passwordNotReturned:
    "The server's response to the password reset contained neither a new password nor a confirmation that a reset link was sent. Try again, or check the server's email configuration.",
  tokenNotReturned: 'The server accepted the sign-in but did not send an access token.',
  adminProbeFailed: 'This server is reachable and is a Seafile server, but checking admin rights failed: {{detail}}',
  dataDirUnavailable: "The application's data directory is unavailable: {{detail}}. Check disk space and permissions.",
  userNotFound: 'No such user on the server. Refresh the list — it may have been deleted in the meantime.',
  groupNotFound: 'This group no longer exists on the server.',
  groupNameConflict: 'A group with this name already exists: {{detail}}',
  invalidGroupName: 'This group name is not allowed: {{detail}}',
  emptyGroupName: 'The group name cannot be empty.',
  groupNameHasDisallowedCharacter: 'The group name cannot contain this character: {{detail}}',
  lastOwnerRemoval: 'The owner cannot be removed from their own group. Transfer ownership first.',
  weakPassword: 'The server rejected the new password: {{detail}}',
  adminRightsRevoked: 'This account has lost its administrator rights in the meantime. Sign in with an admin account.',
  userAlreadyExists: 'A user with this email address already exists. Choose another, or edit the existing one.',
  profileRetargeted:
    "The connection's server address or username changed while connecting, so the connection was not established — check the details and connect again.",
  notConnectedToServer: 'No active connection. Connect to a server first.',
  groupManagementNotPermitted:
    'Changing group membership requires group management rights, which this account does not have.',
  memberAddRejected: 'The server rejected adding this user to the group: {{detail}}',
  libraryNotFound: 'This library no longer exists on the server. Refresh the list.',
  encryptedLibraryNotBrowsable:
    'The server does not reveal the contents of an encrypted library, not even to an administrator.',
  contentBrowsingDisabled:
    'This server does not allow browsing library contents. The Community edition permits it only for the system library.',
  pathNotFound:
    'The file or folder is gone — it may have been deleted or renamed in the meantime: {{detail}}. Refresh the list.',
  historyLimitNotApplicable:
    'The server refused the history rule. There are two possible causes and the server does not distinguish them: either this is a shared subfolder with no rule of its own, or your admin role lacks the library management permission.',
  serverOperationFailed: 'The server could not carry out the operation. The server reported: {{detail}}',
  uploadFailed: 'The upload failed. The file server reported: {{detail}}',
  localFileUnreadable: 'The selected file cannot be read: {{detail}}',
  localFileUnwritable: 'The file cannot be written to the chosen location: {{detail}}',
  libraryNotInTrash:
    'This library is no longer in the trash — it has since been restored or permanently deleted. Refresh the trash.',
  systemLibraryProtected: 'The system library cannot be deleted: {{detail}}',
  emptyLibraryName: 'The library name cannot be empty.',
  libraryNameHasDisallowedCharacter: 'The library name cannot contain this character: {{detail}}',
  libraryNameReserved: 'The library name cannot be "..".',
  invalidLibraryName: 'The server rejected this library name. Try a different one. ({{detail}})',
  transferTargetNotFound: 'There is no such user on the server, so the transfer did not happen: {{detail}}',
  transferRejected: 'The server rejected the ownership transfer: {{detail}}',
  shareManagementNotPermitted:
    'Managing shares needs a separate administrator right, which this account does not have. It is not the same as the library management right.',
  shareLinkNotFound:
    'This share link no longer exists — it has since been revoked, or it expired and was removed. Refresh the list.',
  folderNotFound: 'This folder does not exist in the library.',
  shareTargetNotFound: 'There is no such user or group on the server: {{detail}}',
  shareNotFound:
    'This user or group is not shared on this library. It may have been revoked in the meantime — refresh the panel.',
  invalidSharePermission: 'The server rejected this permission. Its edition may not know it. ({{detail}})',
  linkDetailUnavailable:
    "The server could not assemble this link's details. This usually happens when the file or folder it points to has since been deleted. The link itself still exists and can be revoked.",
  userManagementNotPermitted:
    "Viewing this user's access needs the user-management right, which this account does not have. It is not the same as the library or share management right.",
  nasNotConfigured: 'No NAS connection has been set up yet. Fill in the connection details on the NAS tab first.',
  nasPasswordMissing:
    'The NAS connection has no saved password on this computer. The settings are kept, but the password has to be entered again.',
  nasCertificateUntrusted:
    'The NAS answered, but its certificate is not trusted ({{detail}}). DSM ships a self-signed certificate; give the NAS a real Tailscale certificate for the same hostname you entered above — turn on HTTPS Certificates in the Tailscale admin console, run `tailscale cert <machine-name>.<tailnet>.ts.net` on the NAS, then assign it to DSM under Control Panel → Security → Certificate.',
  nasUnreachable:
    'The NAS could not be reached: {{detail}}. Check that Tailscale is running on this computer and that the NAS is online.',
  nasDisabled: 'The NAS module is switched off. Turn it on to browse the shared folder.',
  nasNotConnected: 'Not connected to the NAS yet. Connect first to browse the shared folder.',
  nasSessionExpired: 'The NAS session has expired. Sign in to the NAS again.',
  nasApiUnavailable:
    'This NAS does not support the requested File Station operation (code {{detail}}). DSM may be too old, or File Station may not be installed.',
  nasPermissionDenied: 'The NAS account is not allowed to do this. Check its permissions on the shared folder in DSM.',
  nasAccountDisabled: 'This NAS account has been disabled. A DSM administrator has to re-enable it.',
  nasReadOnly: 'The shared folder on the NAS is read-only, so it cannot be changed from here.',
  nasTargetExists:
    'A file or folder with that name already exists on the NAS. Rename it, or remove the existing one first.',
  nasNoSpace: "There is not enough free space on the NAS, or the account's quota is full.",
  nasOperationFailed: 'The NAS could not carry out the operation (Synology error code {{detail}}).',
  nasInvalidPath: 'That is not a valid NAS path: {{detail}} — it has to start with a slash.',
  nasVolumePathUsed:
    '{{detail}} is the volume path that DSM shows in folder properties. File Station needs the path starting with the shared folder name — for example /backup instead of /volume1/backup.',
  nasPathOutsideRoot: 'That path would leave the configured NAS folder: {{detail}}',
  nasTaskTimedOut:
    'The NAS operation did not finish in time (task {{detail}}). It may still be running on the NAS — refresh the list to see the result.',
  reportWriteFailed: 'The report could not be saved: {{detail}}',
  bulkAlreadyRunning: 'A bulk operation is already running — wait for it to finish.',
  internalError: 'Internal program error. Technical detail: {{detail}}',
};

export default errors;
