/** Colour pairs shared by status pills and icon tiles. */
export const statusToneClasses = {
  trial: 'bg-status-trial-bg text-status-trial',
  active: 'bg-status-active-bg text-status-active',
  online: 'bg-status-active-bg text-status-active',
  warning: 'bg-status-warning-bg text-status-warning',
  error: 'bg-status-error-bg text-status-error',
  expired: 'bg-status-error-bg text-status-error',
  info: 'bg-status-info-bg text-status-info',
  offline: 'bg-status-offline-bg text-status-offline',
} as const;

export type StatusTone = keyof typeof statusToneClasses;
