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
