/** The connected session as the shell and the server page see it. */
export interface ConnectedSession {
  profileId: string;
  profileName: string;
  baseUrl: string;
  username: string;
  canonicalEmail: string;
  serverVersion: string;
  edition: string;
  features: string[];
}

/** What `connect` and `authenticate` answer. */
export type SessionStatus =
  { status: 'needsCredentials' } | { status: 'needsOtp' } | ({ status: 'connected' } & ConnectedSession);

export type SessionPhase =
  | { kind: 'idle' }
  | { kind: 'connecting'; profileId: string }
  | { kind: 'needsCredentials'; profileId: string; error?: string }
  | { kind: 'needsOtp'; profileId: string; error?: string }
  | { kind: 'connected'; session: ConnectedSession }
  | { kind: 'error'; message: string };

/** A stored server connection. */
export interface Profile {
  id: string;
  name: string;
  baseUrl: string;
  username: string;
  lastConnectedAt: string | null;
  diskCapacityBytes: number | null;
  statsRangeDays?: number;
}

/** A connection as the form sends it: the texts exactly as typed; the native side checks them. */
export interface ProfileInput {
  name: string;
  baseUrl: string;
  username: string;
  diskCapacityBytes: number | null;
}
