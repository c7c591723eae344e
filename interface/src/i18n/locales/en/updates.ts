import type { Texts } from '../../types';

const updates: Texts = {
  available: 'Update to {{version}}',
  notesTitle: "What's new in {{version}}",
  notesMissing: 'This release did not include any notes.',
  later: 'Later',
  downloadNow: 'Download',
  downloading: 'Downloading update…',
  downloadingPercent: 'Downloading update… {{percent}}%',
  ready: '{{version}} ready',
  restartNow: 'Restart now',
  failed: 'Update check failed',
  checkNow: 'Check for updates',
  checkNowNamed: 'Check for updates, v{{version}}',
  upToDate: "You're up to date.",
};

export default updates;
