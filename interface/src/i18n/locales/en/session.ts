import type { Texts } from '../../types';

const session: Texts = {
  connecting: 'Connecting…',
  errorTitle: 'Could not connect',
  connectedAs: 'Signed in as {{username}}',
  backToList: 'Back to connections',
  signOut: 'Sign out',
  signOutConfirmTitle: 'Sign out of {{name}}?',
  signOutConsequence:
    'The saved sign-in for this server is removed — the next connection asks for the password (and the 2FA code) again.',
  password: 'Password',
  otp: 'One-time code',
  otpHint: 'Open your authenticator app and enter the six-digit code shown there.',
  signIn: 'Sign in',
  verify: 'Verify',
  version: 'Version',
  edition: 'Edition',
  features: 'Capabilities',
  noFeatures: 'The server reported no capabilities.',
};

export default session;
